#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <string_view>

namespace clubdex {

// Writes all of bytes to fd, going on after interruptions; gives up quietly
// on an error. Safe in a signal handler.
void WriteAll(int fd, std::string_view bytes);

// The process's signals while a full-screen program holds the terminal.
//
// - Every signal whose default action ends the process (SIGTERM, SIGHUP,
//   SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, the real-time signals...) is
//   noted and wakes a waiting poll() through a pipe; the waits then end the
//   program in order: files closed, terminal restored, exit status 128 + n.
// - SIGTSTP asks the waits to suspend the program, SIGCONT to draw it anew,
//   SIGWINCH to fit it to the terminal's new size.
// - SIGPIPE and SIGXFSZ are ignored: a print command that stopped reading or
//   a file past its size limit is a write error for the failure report.
// - A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP) puts the
//   terminal back with the bytes and settings given to SetTerminalReset and
//   dies by the same signal, with its default action.
//
// The handlers do nothing else: no allocation, no stdio, only write(2),
// tcsetattr and sigaction. Only one may exist at a time; destroying it puts
// every action back as it was.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable whenever a signal has arrived since the last DrainWakeUps.
  int WakeFd() const { return pipe_[0]; }
  void DrainWakeUps() const;

  // The first termination signal that arrived, or 0.
  int TerminationSignal() const;
  // Whether a suspension, a continuation or a resize arrived since the last
  // call of the same.
  bool TakeSuspend();
  bool TakeContinued();
  bool TakeResize();

  // What a crash writes to the terminal at terminalFd, and the settings it
  // gives it back. Set before the terminal's modes are changed; forgotten
  // once the terminal has been put back normally.
  void SetTerminalReset(int terminalFd, std::string_view bytes, const termios& settings);
  void ForgetTerminalReset();

  // Stops the process as SIGTSTP's default action does and returns when it
  // is continued. The caller has put the terminal back first.
  void StopUntilContinued();

  // Around an exec: a started program inherits ignored signals, so they go
  // back to their defaults first, and are ignored again if the exec failed.
  void DefaultsForExec();
  void AfterFailedExec();

 private:
  std::array<int, 2> pipe_{-1, -1};
  std::array<struct sigaction, NSIG> saved_{};
  std::array<bool, NSIG> changed_{};
};

}  // namespace clubdex
