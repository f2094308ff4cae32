#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ScreenModel.h"
#include "Terminal.h"

namespace clubdex {

// The console layer: screen, keyboard, speaker and clock as the programs use
// them. Every write changes the screen model; the terminal is brought up to
// date whenever the program waits, so a burst of output goes out as one update.
class Console {
 public:
  explicit Console(Terminal& terminal);

  void ClearScreen();
  void LocateCursor(std::optional<int> row, std::optional<int> column);
  void SetCursorShape(std::optional<bool> visible, std::optional<int> startLine = std::nullopt,
                      std::optional<int> stopLine = std::nullopt);
  void SetColor(int foreground, int background);
  void PutText(std::string_view text, bool lineEnd);
  void PutText(int number, bool lineEnd);  // print form: sign place, digits, blank

  // A key for a menu, a question or a key wait: anything pasted is dropped
  // there, so that a paste never answers for the user.
  std::string ReadKey();
  // A key for a field being edited: pasted characters come as if typed, and
  // what a paste holds that is no character (line ends, control codes) is
  // dropped. Each paste sounds the bell at most once.
  std::string ReadEditingKey();
  int CursorRow() const;
  int CursorColumn() const;

  void Beep();
  void Tone(int frequencyHz, double durationTicks);
  // ReadKey drops the keys read before the tone last started has ended, so
  // a key held down cannot queue one message per key, each waiting for the
  // tone before it. ReadEditingKey takes them: text typed into a field is
  // never lost.
  void DropKeysWhileToneSounds();

  std::string DateText();
  std::string TimeText();
  float SecondsSinceMidnight();

  // Waits without spinning: until a key is waiting, or the time passes.
  void WaitForKey(double maxSeconds = -1);
  // Waits until a key is waiting or the clock's shown second may change.
  void WaitForKeyOrClockChange();
  // Idles for a short while between two reads of the clock.
  void IdleBetweenClockReads(double seconds);

  // The last key read by WaitKey, upper-cased.
  std::string& LastKey() { return lastKey_; }
  const std::string& LastKey() const { return lastKey_; }

  const ScreenModel& Screen() const { return screen_; }
  // The screen as it is, to be put back whole after something drawn over it.
  ScreenModel SaveScreen() const { return screen_; }
  void RestoreScreen(const ScreenModel& saved) { screen_.RestoreFrom(saved); }
  // The cursor and colours, to be put back after a write elsewhere.
  ScreenModel::SavedCursor SaveCursor() const { return screen_.SaveCursor(); }
  void RestoreCursor(const ScreenModel::SavedCursor& saved) { screen_.RestoreCursor(saved); }
  Terminal& Backend() { return terminal_; }

  // Brings the terminal up to date with the model now.
  void Present();
  // The same, at most a few dozen times a second: for long loops that show
  // their progress without waiting for keys.
  void PresentIfDue();

 private:
  void WaitForToneToEnd();
  std::string ReadKeyFor(bool editing);

  Terminal& terminal_;
  ScreenModel screen_;
  std::string lastKey_;
  double toneEndsAt_ = 0;
  double dropKeysReadBefore_ = 0;
  std::uint64_t presentedVersion_ = ~0ull;
  double lastPresentAt_ = -1;
  // A paste sounds the bell at most once, whether what it loses is dropped
  // here or refused by the field it goes into.
  bool RingsOnceForPaste(int paste);
  int pasteOfLastKey_ = 0;  // the paste the key last read came from; 0 typed
  int belledPaste_ = 0;
};

// Number forms: a number written to the screen or printer takes its print
// form (" 5 ", "-12 "); a number turned into a text first takes its plain
// form (" 5", "-12").
std::string PrintForm(int number);
std::string PlainForm(int number);

}  // namespace clubdex
