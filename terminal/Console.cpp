/*
 * Implements Console over a Terminal. Writes and cursor changes go only into screen_, and the
 * terminal sees them when Present runs; key reads and waits trigger it. Key reads drop pasted
 * input, and keys read while a tone sounds, by the rules set in the header. Tones are played one
 * after another through toneEndsAt_, and clock readings are formatted as date and time text.
 */
#include "Console.h"

#include <cmath>
#include <cstdio>

#include "Failure.h"

namespace clubdex {

namespace {

// About 18.2 ticks per second: a tone of 9.1 ticks lasts about half a second.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
// While output streams out between key reads (a listing, an index build), the
// terminal is updated at most this often.
constexpr double kPresentInterval = 1.0 / 30;

std::string TwoDigits(int value) {
  char text[8];
  // Only the last two digits are kept, and a single digit gets a leading zero: 7 gives "07", 123
  // gives "23".
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

}  // namespace

std::string PlainForm(int number) {
  return (number < 0 ? "-" : " ") + std::to_string(number < 0 ? -static_cast<long>(number) : number);
}

std::string PrintForm(int number) { return PlainForm(number) + " "; }

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::ClearScreen() { screen_.Clear(); }

void Console::LocateCursor(std::optional<int> row, std::optional<int> column) {
  // An omitted row or column keeps the cursor's current one; both are 1-based and are checked
  // against the screen size before the cursor moves.
  int newRow = row.value_or(screen_.NextRow());
  int newColumn = column.value_or(screen_.NextColumn());
  if (newRow < 1 || newRow > kScreenRows || newColumn < 1 || newColumn > kScreenColumns) {
    throw Failure(FailureCode::IllegalFunctionCall);
  }
  screen_.Locate(newRow, newColumn);
}

void Console::SetCursorShape(std::optional<bool> visible, std::optional<int> startLine,
                             std::optional<int> stopLine) {
  const CursorState& cursor = screen_.Cursor();
  int start = startLine.value_or(cursor.startLine);
  int stop = stopLine.value_or(cursor.stopLine);
  // Scan lines run from 0 to 31; omitted ones keep the cursor's current lines.
  if (start < 0 || start > 31 || stop < 0 || stop > 31) throw Failure(FailureCode::IllegalFunctionCall);
  screen_.SetCursorShape(visible.value_or(cursor.visible), start, stop);
}

void Console::SetColor(int foreground, int background) {
  // The foreground takes 16 colours, the background only 8.
  if (foreground < 0 || foreground > 15 || background < 0 || background > 7) {
    throw Failure(FailureCode::IllegalFunctionCall);
  }
  screen_.SetColor(foreground, background);
}

void Console::PutText(std::string_view text, bool lineEnd) { screen_.Write(text, lineEnd); }

void Console::PutText(int number, bool lineEnd) { screen_.Write(PrintForm(number), lineEnd); }

std::string Console::ReadKey() { return ReadKeyFor(false); }

std::string Console::ReadEditingKey() { return ReadKeyFor(true); }

std::string Console::ReadKeyFor(bool editing) {
  // Brings the terminal up to date before the first poll, at most once per interval.
  PresentIfDue();
  for (;;) {
    PolledKey key = terminal_.PollKey();
    // Nothing is waiting: an empty string is returned at once rather than waiting.
    if (key.text.empty() && key.paste == 0) return {};
    // The clock is read after the key: a key read before the tone's end was
    // typed before it, never one typed after it however late it is read.
    if (!editing && terminal_.MonotonicSeconds() < dropKeysReadBefore_) continue;
    // Typed keys always return, and in editing pasted characters return too; pasteOfLastKey_ keeps
    // their source for Beep. A pasted key with no text, or any pasted key outside editing, is
    // dropped and the loop polls again.
    if (key.paste == 0 || (editing && !key.text.empty())) {
      pasteOfLastKey_ = key.paste;
      return key.text;
    }
    // Not Beep: a read never waits for a tone to end.
    if (RingsOnceForPaste(key.paste)) terminal_.Bell();
  }
}

bool Console::RingsOnceForPaste(int paste) {
  // Typed keys (paste 0) always ring; each paste rings only the first time its number is seen.
  if (paste == 0) return true;
  if (paste == belledPaste_) return false;
  belledPaste_ = paste;
  return true;
}

int Console::CursorRow() const { return screen_.NextRow(); }

int Console::CursorColumn() const { return screen_.NextColumn(); }

void Console::WaitForToneToEnd() {
  double remaining = toneEndsAt_ - terminal_.MonotonicSeconds();
  if (remaining > 0) {
    // Presents first, so output made before the tone is on screen while the program sleeps.
    Present();
    terminal_.Sleep(remaining);
  }
}

void Console::Beep() {
  // A Beep after a pasted key rings only if that paste has not rung yet.
  if (!RingsOnceForPaste(pasteOfLastKey_)) return;
  WaitForToneToEnd();
  terminal_.Bell();
}

void Console::Tone(int frequencyHz, double durationTicks) {
  // A new tone waits for the one sounding, so tones play one after another.
  WaitForToneToEnd();
  double seconds = durationTicks / kTicksPerSecond;
  terminal_.StartTone(frequencyHz, seconds);
  toneEndsAt_ = terminal_.MonotonicSeconds() + seconds;
}

// With no tone sounding, the cut-off is already past and nothing is dropped.
void Console::DropKeysWhileToneSounds() { dropKeysReadBefore_ = toneEndsAt_; }

std::string Console::DateText() {
  ClockReading now = terminal_.Now();
  char text[16];
  // Month first, then day and year; the modulo keeps each within its width.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month % 100, now.day % 100, now.year % 10000);
  return text;
}

std::string Console::TimeText() {
  ClockReading now = terminal_.Now();
  // Half a second or more rounds up: 10:15:59.50 becomes 10:16:00, and 23:59:59.60 reaches 86400,
  // which the modulo wraps to 00:00:00.
  int seconds = now.hour * 3600 + now.minute * 60 + now.second + (now.hundredths >= 50 ? 1 : 0);
  seconds %= 86400;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

float Console::SecondsSinceMidnight() {
  ClockReading now = terminal_.Now();
  return static_cast<float>(now.hour * 3600 + now.minute * 60 + now.second) +
         static_cast<float>(now.hundredths) / 100.0f;
}

void Console::Present() {
  terminal_.Present(screen_);
  presentedVersion_ = screen_.Version();
  lastPresentAt_ = terminal_.MonotonicSeconds();
}

void Console::PresentIfDue() {
  // Skips when nothing changed since the last Present, or when the last one was under 1/30 s ago.
  if (screen_.Version() == presentedVersion_) return;
  if (terminal_.MonotonicSeconds() - lastPresentAt_ < kPresentInterval) return;
  Present();
}

void Console::WaitForKey(double maxSeconds) {
  if (screen_.Version() != presentedVersion_) Present();
  terminal_.WaitForKey(maxSeconds);
}

// The shown time is rounded to the nearest second, so it changes when the
// hundredths pass 50.
void Console::WaitForKeyOrClockChange() {
  int hundredths = terminal_.Now().hundredths;
  // The shown second changes at the next .50: at hundredths 30 the wait is 0.20 s, at 70 it is
  // 0.80 s.
  int untilChange = hundredths < 50 ? 50 - hundredths : 150 - hundredths;
  WaitForKey(untilChange / 100.0);
}

void Console::IdleBetweenClockReads(double seconds) {
  if (screen_.Version() != presentedVersion_) Present();
  terminal_.Sleep(seconds);
}

}  // namespace clubdex
