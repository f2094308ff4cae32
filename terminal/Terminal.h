#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clubdex {

class ScreenModel;

// The wall clock as the programs see it: local date and time of day, the time
// already stepped to whole clock ticks by the backend.
struct ClockReading {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// A key as the backend hands it over. A key that came in a bracketed paste
// carries the paste's number (from 1); its text is then one character, or
// empty for a part of the paste that was no character (a line end, a
// control code), which the console drops.
struct PolledKey {
  std::string text;
  int paste = 0;
  bool operator==(const PolledKey&) const = default;
};

// What the console layer needs from the outside world. A real terminal
// backend and a headless one for tests implement it.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the real screen in line with the model (only changed cells need go
  // out) and places the cursor.
  virtual void Present(const ScreenModel& screen) = 0;

  // The next key as a key text (one character, or code 0 and a scan code),
  // or the empty text and no paste at once when none is waiting.
  virtual PolledKey PollKey() = 0;

  // Blocks until a key is waiting or maxSeconds have passed. A negative
  // maxSeconds waits for a key without a time limit.
  virtual void WaitForKey(double maxSeconds) = 0;

  enum class WaitEnd { DescriptorReady, StopKeyTyped, TimedOut };

  // Blocks until descriptor fd is ready for events (as poll() reports them),
  // the key stopKey is typed, or maxSeconds have passed (negative: no limit);
  // meanwhile keys are read and signals served as in WaitForKey. The stop key
  // is taken from the typed keys, the others stay for later reads. A negative
  // fd waits for the key and the time alone. This is how a slow outside
  // program (a print command) is waited for without holding the user.
  virtual WaitEnd WaitForDescriptor(int fd, short events, std::string_view stopKey,
                                    double maxSeconds) = 0;

  // Throws away every key typed so far.
  virtual void DiscardTypedKeys() = 0;

  // Sleeps without reading keys.
  virtual void Sleep(double seconds) = 0;

  virtual ClockReading Now() = 0;

  // A steadily rising count of seconds, for timing tones.
  virtual double MonotonicSeconds() = 0;

  // Sounds the bell; a tone is asked for with its frequency and length.
  virtual void Bell() = 0;
  virtual void StartTone(int frequencyHz, double seconds) = 0;

  // Replaces this process with the program at path. Returns only when the
  // program could not be started, with the errno of the failure.
  virtual int Exec(const std::string& path) = 0;

  // Leaves the terminal as it was found, writes the exit notes on standard
  // error, one line each, and ends the process.
  [[noreturn]] virtual void Exit(int status) = 0;

  // Keeps a line for standard error until Exit: what a failure screen said
  // is gone with the screen once the terminal is restored.
  void AddExitNote(std::string line) { exitNotes_.push_back(std::move(line)); }
  const std::vector<std::string>& ExitNotes() const { return exitNotes_; }

 private:
  std::vector<std::string> exitNotes_;
};

// Terminal::Exit through a call the compiler knows does not return.
[[noreturn]] inline void ExitThrough(Terminal& terminal, int status) {
  terminal.Exit(status);
  std::abort();
}

}  // namespace clubdex
