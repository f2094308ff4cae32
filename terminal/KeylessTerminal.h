#pragma once

#include "Terminal.h"

namespace clubdex {

// What a command-line mode that prints has for a terminal: no screen and no
// keys, the system clock. A printer is waited for as long as it takes; a
// signal ends the command as it would any other.
class KeylessTerminal : public Terminal {
 public:
  void Present(const ScreenModel&) override {}
  PolledKey PollKey() override { return {}; }
  void WaitForKey(double maxSeconds) override;
  WaitEnd WaitForDescriptor(int fd, short events, std::string_view stopKey, double maxSeconds) override;
  void DiscardTypedKeys() override {}
  void Sleep(double seconds) override;
  ClockReading Now() override;
  double MonotonicSeconds() override;
  void Bell() override {}
  void StartTone(int, double) override {}
  int Exec(const std::string& path) override;
  [[noreturn]] void Exit(int status) override;
};

}  // namespace clubdex
