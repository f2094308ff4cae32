#pragma once

#include <memory>
#include <string>

#include "Terminal.h"

namespace clubdex {

class CursesSession;

// The process's own terminal, through ncursesw: the screen model is drawn in
// code page 437 glyphs, typed bytes are decoded into PC key texts. Only one
// may exist at a time. Whatever way the process ends, by its own choice, a
// signal or a crash, the terminal is left as it was found (see SignalWatch);
// Ctrl+Z suspends it and it comes back as it was.
class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Present(const ScreenModel& screen) override;
  PolledKey PollKey() override;
  void WaitForKey(double maxSeconds) override;
  WaitEnd WaitForDescriptor(int fd, short events, std::string_view stopKey,
                            double maxSeconds) override;
  void DiscardTypedKeys() override;
  void Sleep(double seconds) override;
  ClockReading Now() override;
  double MonotonicSeconds() override;
  void Bell() override;
  void StartTone(int frequencyHz, double seconds) override;
  int Exec(const std::string& path) override;
  [[noreturn]] void Exit(int status) override;

 private:
  // The curses side, kept out of this header.
  std::unique_ptr<CursesSession> session_;
};

}  // namespace clubdex
