#include "PrinterPorts.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "Failure.h"
#include "PrinterWaits.h"

namespace clubdex {

namespace {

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

}  // namespace

SystemPrinterPort::SystemPrinterPort(Terminal& terminal,
                                     const std::filesystem::path& dataDirectory)
    : SystemPrinterPort(terminal,
                        PrinterDestinationFor(dataDirectory, std::getenv("CLUBDEX_PRINTER"))) {}

SystemPrinterPort::SystemPrinterPort(Terminal& terminal, PrinterDestination destination)
    : terminal_(terminal), destination_(std::move(destination)) {}

SystemPrinterPort::~SystemPrinterPort() { AbandonJob(); }

void SystemPrinterPort::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  AbandoningJobOnThrow([&] {
    if (fd_ < 0) OpenJob();
    if (const int error = WriteToPrinter(terminal_, fd_, bytes)) FailWrite(error);
  });
}

void SystemPrinterPort::FinishJob() {
  if (fd_ < 0) return;
  AbandoningJobOnThrow([&] {
    const int closeError = ::close(fd_) != 0 && errno != EINTR ? errno : 0;
    fd_ = -1;
    // Data a device or network file system could not take shows up at close.
    if (closeError != 0) throw Failure(WriteFailure(closeError), destination_.Shown(), closeError);
    if (!command_) return;
    command_->AwaitEnd([this](int fd, short events, double maxSeconds) {
      AwaitPrinter(terminal_, fd, events, maxSeconds);
    });
    command_.reset();
  });
}

void SystemPrinterPort::AbandonJob() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  command_.reset();
}

void SystemPrinterPort::OpenJob() {
  if (destination_.IsCommand()) {
    command_.emplace(destination_);
    fd_ = command_->Input();
    return;
  }
  fd_ = OpenPrinterFile(destination_,
                        [this](double seconds) { AwaitPrinter(terminal_, -1, 0, seconds); });
}

void SystemPrinterPort::FailWrite(int error) {
  // A command the shell could not find or run closes the pipe by ending:
  // that, not the closed pipe, is what went wrong.
  if (error == EPIPE && command_) {
    if (std::optional<Failure> refusal = command_->ShellRefusal()) throw *refusal;
  }
  throw Failure(WriteFailure(error), destination_.Shown(), error);
}

void SystemPrinterPort::AbandoningJobOnThrow(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    // The program is ending (a signal, a closed terminal), the user stopped
    // the job, or the printer failed: the job ends too, its command with it.
    AbandonJob();
    throw;
  }
}

}  // namespace clubdex
