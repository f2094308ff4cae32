#include "PrinterPorts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "Failure.h"
#include "KeyTexts.h"

namespace clubdex {

namespace {

constexpr const char* kDefaultPrinterFile = "PRINTER.TXT";
// How long a stopped command has to end on SIGTERM before it is killed.
constexpr double kCommandGraceSeconds = 0.5;
// Without a pidfd, how often the end of a command is looked for.
constexpr double kEndLookSeconds = 0.05;

// A print command that stops reading must show up as a write error, not end
// the program by SIGPIPE. The terminal ignores SIGPIPE for the whole run;
// this keeps the port safe on its own.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// A printer file on a full disk is "Disk full", not a fault of the printer.
FailureCode WriteFailure(int error) {
  switch (error) {
    case EIO: return FailureCode::DeviceIOError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureCode::DiskFull;
    default: return FailureCode::DeviceFault;
  }
}

// How a print command ended, in words, when it did not end well.
std::string CommandEnding(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return "Ended by signal " + std::to_string(WTERMSIG(waitStatus));
  return "Exit status " + std::to_string(WEXITSTATUS(waitStatus));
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

void SetDefaultAction(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
}

}  // namespace

PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting) {
  if (setting != nullptr && *setting != '\0') return {setting};
  return {(dataDirectory / kDefaultPrinterFile).string()};
}

SystemPrinterPort::SystemPrinterPort(Terminal& terminal,
                                     const std::filesystem::path& dataDirectory)
    : SystemPrinterPort(terminal,
                        PrinterDestinationFor(dataDirectory, std::getenv("CLUBDEX_PRINTER"))) {}

SystemPrinterPort::SystemPrinterPort(Terminal& terminal, PrinterDestination destination)
    : terminal_(terminal), destination_(std::move(destination.text)) {}

SystemPrinterPort::~SystemPrinterPort() { AbandonJob(); }

std::string SystemPrinterPort::ShownDestination() const {
  return IsCommand() ? destination_ : ShownPath(destination_);
}

void SystemPrinterPort::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) OpenJob();
  SigpipeIgnored sigpipeIgnored;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // The command's pipe is full: it takes its input when it will.
    if (written < 0 && errno == EAGAIN && IsCommand()) {
      AwaitCommand(fd_, POLLOUT, -1);
      continue;
    }
    const int error = written < 0 ? errno : EIO;
    AbandonJob();
    throw Failure(WriteFailure(error), ShownDestination(), error);
  }
}

void SystemPrinterPort::FinishJob() {
  if (fd_ < 0) return;
  const int closeError = ::close(fd_) != 0 && errno != EINTR ? errno : 0;
  fd_ = -1;
  // Data a device or network file system could not take shows up at close.
  if (closeError != 0) {
    AbandonJob();
    throw Failure(WriteFailure(closeError), ShownDestination(), closeError);
  }
  if (!IsCommand()) return;
  const int status = AwaitCommandEnd();
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    throw Failure(FailureCode::DeviceFault, ShownDestination(), CommandEnding(status));
  }
}

void SystemPrinterPort::AbandonJob() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (command_ > 0) EndCommand();
}

void SystemPrinterPort::OpenJob() {
  if (IsCommand()) {
    StartCommand();
    return;
  }
  fd_ = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) {
    int error = errno;
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), error);
  }
}

void SystemPrinterPort::StartCommand() {
  const char* command = destination_.c_str() + 1;
  // "|" alone names no command: printouts must not vanish without a word.
  if (OnlyBlanks(command)) {
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), "No print command given");
  }
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    int error = errno;
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), error);
  }
  // The command's output would draw over the screen.
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) {
    int error = errno;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), error);
  }
  pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec. The command gets
    // the signal actions a shell would give it, in a group of its own.
    ::setpgid(0, 0);
    SetDefaultAction(SIGPIPE);
    SetDefaultAction(SIGXFSZ);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::dup2(pipeEnds[0], STDIN_FILENO) < 0 || ::dup2(devNull, STDOUT_FILENO) < 0 ||
        ::dup2(devNull, STDERR_FILENO) < 0) {
      ::_exit(127);
    }
    ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[0]);
  ::close(devNull);
  if (child < 0) {
    int error = errno;
    ::close(pipeEnds[1]);
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), error);
  }
  // Here too, so that the group exists whichever of the two runs first.
  ::setpgid(child, child);
  // Only this end: the command reads its input as usual.
  ::fcntl(pipeEnds[1], F_SETFL, ::fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);
  fd_ = pipeEnds[1];
  command_ = child;
  commandEnded_ = OpenPidFd(child);
}

bool SystemPrinterPort::AwaitCommand(int fd, short events, double maxSeconds) {
  Terminal::WaitEnd end;
  try {
    end = terminal_.WaitForDescriptor(fd, events, kEscKey, maxSeconds);
  } catch (...) {
    // The program is ending (a signal, a closed terminal): so does the job.
    AbandonJob();
    throw;
  }
  if (end == Terminal::WaitEnd::StopKeyTyped) {
    AbandonJob();
    throw PrintingStopped();
  }
  return end == Terminal::WaitEnd::DescriptorReady;
}

int SystemPrinterPort::AwaitCommandEnd() {
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(command_, &status, WNOHANG);
    if (ended == command_ || (ended < 0 && errno != EINTR)) {
      ForgetCommand();
      return status;
    }
    AwaitCommand(commandEnded_, POLLIN, commandEnded_ >= 0 ? -1 : kEndLookSeconds);
  }
}

void SystemPrinterPort::EndCommand() {
  // The whole group: a shell's children (sleep, lp's filters) end with it.
  if (::kill(-command_, SIGTERM) != 0) ::kill(command_, SIGTERM);
  ::kill(-command_, SIGCONT);
  if (!CommandEndsWithin(kCommandGraceSeconds)) {
    ::kill(-command_, SIGKILL);
    ::kill(command_, SIGKILL);
    while (::waitpid(command_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ForgetCommand();
}

bool SystemPrinterPort::CommandEndsWithin(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  for (;;) {
    const pid_t ended = ::waitpid(command_, nullptr, WNOHANG);
    if (ended == command_ || (ended < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    // With no pidfd this is a short pause between looks.
    pollfd end{commandEnded_, POLLIN, 0};
    ::poll(&end, 1, 10);
  }
}

void SystemPrinterPort::ForgetCommand() {
  if (commandEnded_ >= 0) ::close(commandEnded_);
  commandEnded_ = -1;
  command_ = -1;
}

}  // namespace clubdex
