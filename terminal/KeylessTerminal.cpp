/*
 * Gives command-line printing modes a Terminal with no screen or keys. Waits are plain sleeps or
 * polls, the clock is the system's, and Exit prints the exit notes to standard error before ending
 * the process.
 */
#include "KeylessTerminal.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "SystemClock.h"

namespace clubdex {

namespace {

// poll's timeout for seconds; -1 for none.
int PollMilliseconds(double seconds) {
  // Rounds up, so 0.0004 seconds polls for 1 ms rather than 0, which would return at once.
  return seconds < 0 ? -1 : static_cast<int>(std::ceil(seconds * 1000));
}

}  // namespace

void KeylessTerminal::WaitForKey(double maxSeconds) {
  if (maxSeconds >= 0) Sleep(maxSeconds);
}

Terminal::WaitEnd KeylessTerminal::WaitForDescriptor(int fd, short events, std::string_view, double maxSeconds) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&watched, fd >= 0 ? 1 : 0, PollMilliseconds(maxSeconds));
    // A signal interrupting poll restarts it with the full timeout again.
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 ? WaitEnd::DescriptorReady : WaitEnd::TimedOut;
  }
}

void KeylessTerminal::Sleep(double seconds) {
  timespec wait{static_cast<time_t>(seconds), static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
  // nanosleep writes the time still left into wait, so after a signal only the remainder is slept.
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

ClockReading KeylessTerminal::Now() { return ReadSystemClock(); }

double KeylessTerminal::MonotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int KeylessTerminal::Exec(const std::string&) { return ENOTTY; }

void KeylessTerminal::Exit(int status) {
  // Notes go to standard error so they stay apart from printed output.
  for (const std::string& note : ExitNotes()) std::cerr << note << '\n';
  std::exit(status);
}

}  // namespace clubdex
