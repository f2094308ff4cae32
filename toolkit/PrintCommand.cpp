#include "PrintCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "SignalDisposition.h"

namespace clubdex {

namespace {

// How long a stopped command has to end on SIGTERM before it is killed.
constexpr double kCommandGraceSeconds = 0.5;
// Without a pidfd, how often the end of a command is looked for.
constexpr double kEndLookSeconds = 0.05;

// The exit statuses by which the shell says it could not start the command.
struct ShellRefusalStatus {
  int exitStatus;
  const char* reason;
};
constexpr ShellRefusalStatus kShellRefusals[] = {
    {127, "command not found"},
    {126, "cannot be run"},
};

// How a print command ended, in words, when it did not end well.
std::string CommandEnding(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return "Ended by signal " + std::to_string(WTERMSIG(waitStatus));
  return "Exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

// The reason, when the shell could not start the command that ended so.
std::optional<std::string> ShellRefusalOf(int waitStatus) {
  if (!WIFEXITED(waitStatus)) return std::nullopt;
  for (const ShellRefusalStatus& refusal : kShellRefusals) {
    if (WEXITSTATUS(waitStatus) == refusal.exitStatus) {
      return CommandEnding(waitStatus) + ": " + refusal.reason;
    }
  }
  return std::nullopt;
}

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// A descriptor that becomes readable when the process ends; -1 where the
// kernel has none.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunInChild(const char* command, int input, int devNull) {
  ::setpgid(0, 0);
  SetSignalDisposition(SIGPIPE, SIG_DFL);
  SetSignalDisposition(SIGXFSZ, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(devNull, STDOUT_FILENO) < 0 ||
      ::dup2(devNull, STDERR_FILENO) < 0) {
    ::_exit(127);
  }
  ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

PrintCommand::PrintCommand(const PrinterDestination& destination) : shown_(destination.Shown()) {
  Start(destination);
}

PrintCommand::~PrintCommand() {
  if (Running()) End();
}

void PrintCommand::Start(const PrinterDestination& destination) {
  const std::string command(destination.Command());
  // "|" alone names no command: printouts must not vanish without a word.
  if (OnlyBlanks(command)) {
    throw Failure(FailureCode::DeviceUnavailable, shown_, "No print command given");
  }
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    int error = errno;
    throw Failure(FailureCode::DeviceUnavailable, shown_, error);
  }
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) {
    int error = errno;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    throw Failure(FailureCode::DeviceUnavailable, shown_, error);
  }
  pid_t child = ::fork();
  if (child == 0) RunInChild(command.c_str(), pipeEnds[0], devNull);
  ::close(pipeEnds[0]);
  ::close(devNull);
  if (child < 0) {
    int error = errno;
    ::close(pipeEnds[1]);
    throw Failure(FailureCode::DeviceUnavailable, shown_, error);
  }
  // Here too, so that the group exists whichever of the two runs first.
  ::setpgid(child, child);
  // Only this end: the command reads its input as usual.
  ::fcntl(pipeEnds[1], F_SETFL, ::fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);
  input_ = pipeEnds[1];
  pid_ = child;
  endedFd_ = OpenPidFd(child);
}

void PrintCommand::AwaitEnd(const Wait& wait) {
  std::optional<int> status;
  while (!(status = ReapIfEnded())) wait(endedFd_, POLLIN, endedFd_ >= 0 ? -1 : kEndLookSeconds);
  if (auto refusal = ShellRefusalOf(*status)) {
    throw Failure(FailureCode::DeviceUnavailable, shown_, *refusal);
  }
  if (!(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) {
    throw Failure(FailureCode::DeviceFault, shown_, CommandEnding(*status));
  }
}

std::optional<Failure> PrintCommand::ShellRefusal() {
  if (!Running()) return std::nullopt;
  std::optional<int> status = StatusWithin(kCommandGraceSeconds);
  if (!status) return std::nullopt;
  std::optional<std::string> refusal = ShellRefusalOf(*status);
  if (!refusal) return std::nullopt;
  return Failure(FailureCode::DeviceUnavailable, shown_, *refusal);
}

void PrintCommand::End() {
  // The whole group: a shell's children (sleep, lp's filters) end with it.
  if (::kill(-pid_, SIGTERM) != 0) ::kill(pid_, SIGTERM);
  ::kill(-pid_, SIGCONT);
  if (!StatusWithin(kCommandGraceSeconds)) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  Forget();
}

std::optional<int> PrintCommand::StatusWithin(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  for (;;) {
    if (std::optional<int> status = ReapIfEnded()) return status;
    if (Clock::now() >= deadline) return std::nullopt;
    // With no pidfd this is a short pause between looks.
    pollfd end{endedFd_, POLLIN, 0};
    ::poll(&end, 1, 10);
  }
}

std::optional<int> PrintCommand::ReapIfEnded() {
  int status = 0;
  const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
  if (ended != pid_ && (ended >= 0 || errno == EINTR)) return std::nullopt;
  Forget();
  return status;
}

void PrintCommand::Forget() {
  if (endedFd_ >= 0) ::close(endedFd_);
  endedFd_ = -1;
  pid_ = -1;
}

}  // namespace clubdex
