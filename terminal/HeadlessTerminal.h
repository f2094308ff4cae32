#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "KeyDecoder.h"
#include "ScreenModel.h"
#include "Terminal.h"

namespace clubdex {

// Thrown when a program under test waits for a key and the script has none
// left: it ends the run without an exec or an exit.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

// Thrown instead of replacing the process, and instead of exiting.
struct ProgramHandedOver {
  std::string path;
};
struct ProgramExited {
  int status;
};

// A terminal for tests: keys come from a script, the clock is set by the
// test and moves only when the program waits, and the bell, tones and
// hand-overs are recorded. A wait for a descriptor (a print command) is real:
// it lasts while the script has no stop key, for as long as the script's
// pauses, or, at the script's end, until the descriptor is ready.
class HeadlessTerminal : public Terminal {
 public:
  struct SoundEvent {
    int frequencyHz;  // 0 for the bell
    double seconds;
    double at;        // monotonic seconds when it started
  };

  HeadlessTerminal();

  // Script: keys are read in order; an Advance step moves the clock forward
  // when the program next waits for a key.
  void TypeKeys(const std::string& key);       // one key text
  void TypeText(const std::string& characters);  // one key per character
  // What a UTF-8 terminal sends for typed text, decoded as a real terminal's
  // bytes are; a character with no code page text is left out, where the
  // keyboard would sound the bell.
  void TypeUtf8(std::string_view typed);
  // What the terminal sends for a bracketed paste of these bytes, decoded as
  // a real terminal's bytes are.
  void Paste(std::string_view bytes);
  void AdvanceClock(double seconds);            // as a script step
  // As a script step: the process is asked to end by this signal, which the
  // next wait or key read raises as TerminationRequested.
  void RaiseSignal(int signal);

  void SetClock(int year, int month, int day, int hour, int minute, int second,
                int hundredths = 0);

  const ScreenModel& Presented() const { return presented_; }
  int PresentCount() const { return static_cast<int>(history_.size()); }
  // Every screen presented, oldest first.
  const std::vector<ScreenModel>& PresentedHistory() const { return history_; }
  const std::vector<SoundEvent>& Sounds() const { return sounds_; }
  int BellCount() const;
  bool KeysLeft() const;

  // Exec fails with this errno instead of handing over, when set.
  void FailExecWith(int error) { execError_ = error; }

  void Present(const ScreenModel& screen) override;
  PolledKey PollKey() override;
  void WaitForKey(double maxSeconds) override;
  WaitEnd WaitForDescriptor(int fd, short events, std::string_view stopKey,
                            double maxSeconds) override;
  void DiscardTypedKeys() override;
  void Sleep(double seconds) override;
  ClockReading Now() override;
  double MonotonicSeconds() override { return elapsed_; }
  void Bell() override;
  void StartTone(int frequencyHz, double seconds) override;
  int Exec(const std::string& path) override;
  [[noreturn]] void Exit(int status) override;

 private:
  struct ClockStep {
    double seconds;
  };
  struct SignalStep {
    int signal;
  };
  using Step = std::variant<PolledKey, ClockStep, SignalStep>;

  void Advance(double seconds);
  // Raises the signal at the front of the script, if one is there.
  void TakeSignal();

  std::deque<Step> script_;
  ScreenModel presented_;
  std::vector<ScreenModel> history_;
  std::vector<SoundEvent> sounds_;
  long long dayNumber_ = 0;       // days since 1 Jan 2000
  double secondsIntoDay_ = 0;
  double elapsed_ = 0;
  int execError_ = 0;
  KeyDecoder pasteDecoder_;
};

}  // namespace clubdex
