#include "PrinterPorts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "Failure.h"
#include "KeptFile.h"
#include "KeyTexts.h"
#include "SignalDisposition.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

constexpr const char* kDefaultPrinterFile = "PRINTER.TXT";
// How long a stopped command has to end on SIGTERM before it is killed.
constexpr double kCommandGraceSeconds = 0.5;
// Without a pidfd, how often the end of a command is looked for.
constexpr double kEndLookSeconds = 0.05;
// How often a FIFO without a reader is opened again. The kernel tells no one
// when a reader comes; looking this seldom keeps the waiting program idle.
constexpr double kReaderLookSeconds = 0.1;

constexpr const char* kDefaultFileAdvice =
    "rename it or point CLUBDEX_PRINTER at the file you mean";

// The exit statuses by which the shell says it could not start the command.
struct ShellRefusal {
  int exitStatus;
  const char* reason;
};
constexpr ShellRefusal kShellRefusals[] = {
    {127, "command not found"},
    {126, "cannot be run"},
};

// A print command that stops reading must show up as a write error, not end
// the program by SIGPIPE. The terminal ignores SIGPIPE for the whole run;
// this keeps the port safe on its own.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    SetSignalDisposition(SIGPIPE, SIG_IGN, &previous_);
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

// The reason, when the shell could not start the command that ended so.
std::optional<std::string> ShellRefusalOf(int waitStatus) {
  if (!WIFEXITED(waitStatus)) return std::nullopt;
  for (const ShellRefusal& refusal : kShellRefusals) {
    if (WEXITSTATUS(waitStatus) == refusal.exitStatus) {
      return CommandEnding(waitStatus) + ": " + refusal.reason;
    }
  }
  return std::nullopt;
}

bool IsFifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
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

}  // namespace

PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting) {
  if (setting != nullptr && *setting != '\0') return {setting, dataDirectory};
  return {(dataDirectory / kDefaultPrinterFile).string(), dataDirectory, true};
}

SystemPrinterPort::SystemPrinterPort(Terminal& terminal,
                                     const std::filesystem::path& dataDirectory)
    : SystemPrinterPort(terminal,
                        PrinterDestinationFor(dataDirectory, std::getenv("CLUBDEX_PRINTER"))) {}

SystemPrinterPort::SystemPrinterPort(Terminal& terminal, PrinterDestination destination)
    : terminal_(terminal),
      destination_(std::move(destination.text)),
      dataDirectory_(std::move(destination.dataDirectory)),
      isDefaultFile_(destination.isDefaultFile) {}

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
    // A full pipe or FIFO, or a device that takes no more for now: the
    // printer takes its bytes when it will.
    if (written < 0 && errno == EAGAIN) {
      AwaitPrinter(fd_, POLLOUT, -1);
      continue;
    }
    FailWrite(written < 0 ? errno : EIO);
  }
}

void SystemPrinterPort::FailWrite(int error) {
  // A command the shell could not find or run closes the pipe by ending:
  // that, not the closed pipe, is what went wrong.
  std::optional<int> status;
  if (error == EPIPE && command_ > 0) status = CommandStatusWithin(kCommandGraceSeconds);
  AbandonJob();
  if (status) {
    if (auto refusal = ShellRefusalOf(*status)) {
      throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), *refusal);
    }
  }
  throw Failure(WriteFailure(error), ShownDestination(), error);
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
  if (auto refusal = ShellRefusalOf(status)) {
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), *refusal);
  }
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
  OpenFile();
}

void SystemPrinterPort::OpenFile() {
  struct stat status {};
  if (isDefaultFile_ && ::lstat(destination_.c_str(), &status) == 0) CheckDefaultFile(status);
  CheckNotSuiteFile(SuiteFileAt(destination_, dataDirectory_));
  // Blocking, open() would hold the program beyond the reach of keys and
  // signals while a FIFO has no reader; so would write() later, once a
  // reader or a device stops taking bytes.
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (isDefaultFile_) flags |= O_NOFOLLOW;
  for (;;) {
    fd_ = ::open(destination_.c_str(), flags, NewKeptFileMode(std::filesystem::path(destination_).parent_path()));
    if (fd_ >= 0) break;
    const int error = errno;
    if (error == EINTR) continue;
    if (error == ENXIO && IsFifo(destination_)) {
      AwaitPrinter(-1, 0, kReaderLookSeconds);
      continue;
    }
    // A link put in place since the look above.
    if (error == ELOOP && isDefaultFile_ && ::lstat(destination_.c_str(), &status) == 0) {
      CheckDefaultFile(status);
    }
    throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), error);
  }
  // The names looked at before may have changed since: what matters is the
  // file now open.
  try {
    if (::fstat(fd_, &status) != 0) {
      int error = errno;
      throw Failure(FailureCode::DeviceUnavailable, ShownDestination(), error);
    }
    if (isDefaultFile_) CheckDefaultFile(status);
    CheckNotSuiteFile(SuiteFileWithStatus(status, dataDirectory_));
  } catch (const Failure&) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
}

void SystemPrinterPort::CheckDefaultFile(const struct stat& status) const {
  const char* refused = S_ISLNK(status.st_mode)  ? "Is a symbolic link"
                        : !S_ISREG(status.st_mode) ? "Is not a regular file"
                                                   : nullptr;
  if (refused == nullptr) return;
  throw Failure(FailureCode::PathFileAccessError, ShownDestination(),
                std::string(refused) + "; " + kDefaultFileAdvice);
}

void SystemPrinterPort::CheckNotSuiteFile(const std::optional<std::string>& suiteFile) const {
  if (!suiteFile) return;
  throw Failure(FailureCode::PathFileAccessError, ShownDestination(),
                "Is Clubdex's own file " + *suiteFile);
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
    SetSignalDisposition(SIGPIPE, SIG_DFL);
    SetSignalDisposition(SIGXFSZ, SIG_DFL);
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

bool SystemPrinterPort::AwaitPrinter(int fd, short events, double maxSeconds) {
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

std::optional<int> SystemPrinterPort::ReapIfEnded() {
  int status = 0;
  const pid_t ended = ::waitpid(command_, &status, WNOHANG);
  if (ended != command_ && (ended >= 0 || errno == EINTR)) return std::nullopt;
  ForgetCommand();
  return status;
}

int SystemPrinterPort::AwaitCommandEnd() {
  for (;;) {
    if (std::optional<int> status = ReapIfEnded()) return *status;
    AwaitPrinter(commandEnded_, POLLIN, commandEnded_ >= 0 ? -1 : kEndLookSeconds);
  }
}

void SystemPrinterPort::EndCommand() {
  // The whole group: a shell's children (sleep, lp's filters) end with it.
  if (::kill(-command_, SIGTERM) != 0) ::kill(command_, SIGTERM);
  ::kill(-command_, SIGCONT);
  if (!CommandStatusWithin(kCommandGraceSeconds)) {
    ::kill(-command_, SIGKILL);
    ::kill(command_, SIGKILL);
    while (::waitpid(command_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ForgetCommand();
}

std::optional<int> SystemPrinterPort::CommandStatusWithin(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  for (;;) {
    if (std::optional<int> status = ReapIfEnded()) return status;
    if (Clock::now() >= deadline) return std::nullopt;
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
