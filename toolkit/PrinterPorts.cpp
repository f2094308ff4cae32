#include "PrinterPorts.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "Failure.h"

namespace clubdex {

namespace {

constexpr const char* kDefaultPrinterFile = "PRINTER.TXT";

// A print command that stops reading must show up as a write error, not end
// the program by SIGPIPE.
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

}  // namespace

PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting) {
  if (setting != nullptr && *setting != '\0') return {setting};
  return {(dataDirectory / kDefaultPrinterFile).string()};
}

SystemPrinterPort::SystemPrinterPort(const std::filesystem::path& dataDirectory)
    : SystemPrinterPort(PrinterDestinationFor(dataDirectory, std::getenv("CLUBDEX_PRINTER"))) {}

SystemPrinterPort::SystemPrinterPort(PrinterDestination destination)
    : destination_(std::move(destination.text)) {}

SystemPrinterPort::~SystemPrinterPort() { CloseJob(); }

std::string SystemPrinterPort::ShownDestination() const {
  return IsCommand() ? destination_ : ShownPath(destination_);
}

void SystemPrinterPort::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) OpenJob();
  SigpipeIgnored sigpipeIgnored;
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      int error = written < 0 ? errno : EIO;
      CloseJob();
      throw Failure(WriteFailure(error), ShownDestination(), error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SystemPrinterPort::FinishJob() {
  if (fd_ < 0) return;
  JobEnd end = CloseJob();
  // Data a device or network file system could not take shows up at close.
  if (end.closeError != 0) {
    throw Failure(WriteFailure(end.closeError), ShownDestination(), end.closeError);
  }
  if (IsCommand() && !(WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == 0)) {
    throw Failure(FailureCode::DeviceFault, ShownDestination(), CommandEnding(end.waitStatus));
  }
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
  const char* command = destination_.c_str() + 1;
  pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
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
  fd_ = pipeEnds[1];
  command_ = child;
}

SystemPrinterPort::JobEnd SystemPrinterPort::CloseJob() {
  JobEnd end;
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && errno != EINTR) end.closeError = errno;
    fd_ = -1;
  }
  if (command_ > 0) {
    while (::waitpid(command_, &end.waitStatus, 0) < 0 && errno == EINTR) {
    }
    command_ = -1;
  }
  return end;
}

}  // namespace clubdex
