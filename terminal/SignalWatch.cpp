#include "SignalWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "SignalDisposition.h"

namespace clubdex {
namespace {

// ---- What the handlers share with the program (signal handlers only) -------

volatile std::sig_atomic_t gTerminationSignal = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gContinued = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gWakeWriteFd = -1;

// The crash reset, filled in before the terminal's modes change; a handler
// can only copy bytes already in place.
constexpr std::size_t kMaxResetBytes = 512;
char gResetBytes[kMaxResetBytes];
volatile std::sig_atomic_t gResetLength = 0;
volatile std::sig_atomic_t gResetFd = -1;
termios gResetSettings{};

void WakeWaiter() {
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] auto ignored = write(gWakeWriteFd, &byte, 1);
  errno = savedErrno;
}

extern "C" void OnTerminationSignal(int signal) {
  if (gTerminationSignal == 0) gTerminationSignal = signal;
  WakeWaiter();
}

extern "C" void OnSuspendSignal(int) {
  gSuspend = 1;
  WakeWaiter();
}

extern "C" void OnContinueSignal(int) {
  gContinued = 1;
  WakeWaiter();
}

extern "C" void OnWindowChange(int) {
  gResized = 1;
  WakeWaiter();
}

extern "C" void OnCrashSignal(int signal) {
  const int fd = gResetFd;
  if (fd >= 0) {
    WriteAll(fd, std::string_view(gResetBytes, static_cast<std::size_t>(gResetLength)));
    tcsetattr(fd, TCSANOW, &gResetSettings);
  }
  // Blocked while this handler runs, the raised signal arrives as it
  // returns, now with its default action: the exit status stays the signal's.
  SetSignalDisposition(signal, SIG_DFL);
  raise(signal);
}

// ---- Which signal gets which action ------------------------------------------

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// Every signal whose default action ends the process and is not a crash.
std::vector<int> TerminationSignals() {
  std::vector<int> signals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,  SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL,  SIGPWR,
#ifdef SIGSTKFLT
                              SIGSTKFLT,
#endif
  };
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

SignalWatch::SignalWatch() {
  if (gWakeWriteFd >= 0) throw std::logic_error("only one SignalWatch at a time");
  if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot create the signal pipe");
  }
  gWakeWriteFd = pipe_[1];
  gTerminationSignal = 0;
  gSuspend = 0;
  gContinued = 0;
  gResized = 0;

  auto install = [this](int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // One handler at a time; the waits notice the signal through the pipe
    // whether or not a call was interrupted.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    changed_[signal] = sigaction(signal, &action, &saved_[signal]) == 0;
  };
  for (int signal : TerminationSignals()) install(signal, OnTerminationSignal);
  for (int signal : kCrashSignals) install(signal, OnCrashSignal);
  for (int signal : kIgnoredSignals) install(signal, SIG_IGN);
  install(SIGTSTP, OnSuspendSignal);
  install(SIGCONT, OnContinueSignal);
  install(SIGWINCH, OnWindowChange);
}

SignalWatch::~SignalWatch() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (changed_[signal]) sigaction(signal, &saved_[signal], nullptr);
  }
  ForgetTerminalReset();
  gWakeWriteFd = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

void SignalWatch::DrainWakeUps() const {
  char bytes[64];
  while (read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
}

int SignalWatch::TerminationSignal() const { return gTerminationSignal; }

namespace {

bool Take(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

bool SignalWatch::TakeSuspend() { return Take(gSuspend); }
bool SignalWatch::TakeContinued() { return Take(gContinued); }
bool SignalWatch::TakeResize() { return Take(gResized); }

void SignalWatch::SetTerminalReset(int terminalFd, std::string_view bytes,
                                   const termios& settings) {
  ForgetTerminalReset();
  const std::size_t length = std::min(bytes.size(), kMaxResetBytes);
  std::copy_n(bytes.data(), length, gResetBytes);
  gResetLength = static_cast<std::sig_atomic_t>(length);
  gResetSettings = settings;
  gResetFd = terminalFd;
}

void SignalWatch::ForgetTerminalReset() { gResetFd = -1; }

void SignalWatch::StopUntilContinued() {
  struct sigaction ours {};
  SetSignalDisposition(SIGTSTP, SIG_DFL, &ours);
  sigset_t suspend, previous;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, &previous);
  // In a process group no shell watches (orphaned), the kernel throws a
  // terminal stop away: the program then simply goes on.
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

void SignalWatch::DefaultsForExec() {
  for (int signal : kIgnoredSignals) SetSignalDisposition(signal, SIG_DFL);
}

void SignalWatch::AfterFailedExec() {
  for (int signal : kIgnoredSignals) SetSignalDisposition(signal, SIG_IGN);
}

}  // namespace clubdex
