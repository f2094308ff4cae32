#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "PrintCommand.h"
#include "Printer.h"
#include "PrinterDestination.h"
#include "Terminal.h"

namespace clubdex {

// Keeps every byte sent, for tests.
class CapturedPrinterPort : public PrinterPort {
 public:
  void Send(std::string_view bytes) override { bytes_.append(bytes); }
  void FinishJob() override { ++finishedJobs_; }
  void AbandonJob() override {}

  const std::string& Bytes() const { return bytes_; }
  int FinishedJobs() const { return finishedJobs_; }

 private:
  std::string bytes_;
  int finishedJobs_ = 0;
};

// The printer on the real system. Each job opens the destination on its first
// byte and closes it at FinishJob, so a print queue gets whole jobs.
//
// A printer never holds the program: while a print command does not take its
// input or has not ended, while a FIFO has no reader or its reader stops, or
// while a device takes no more, the terminal's keys and signals are watched.
// Esc stops the job (PrintingStopped); a termination signal or a closed
// terminal ends the job along with the program. A print command runs in a
// process group of its own, so whatever it started ends with it.
//
// One of the suite's own files is never a printer ("Path/File access
// error"), nor a command the shell could not find or run ("Device
// unavailable").
//
// The port puts together where printouts may go (PrinterDestination.h), the
// print command's process (PrintCommand.h) and the one write-and-wait loop
// (PrinterWaits.h).
class SystemPrinterPort : public PrinterPort {
 public:
  // Takes the destination from the environment (CLUBDEX_PRINTER).
  SystemPrinterPort(Terminal& terminal, const std::filesystem::path& dataDirectory);
  SystemPrinterPort(Terminal& terminal, PrinterDestination destination);
  ~SystemPrinterPort() override;

  SystemPrinterPort(const SystemPrinterPort&) = delete;
  SystemPrinterPort& operator=(const SystemPrinterPort&) = delete;

  void Send(std::string_view bytes) override;
  void FinishJob() override;
  void AbandonJob() override;

  const std::string& Destination() const { return destination_.text; }

 private:
  // Opens the file or device, or starts the command.
  void OpenJob();
  // Raises the failure of a write that failed with error.
  [[noreturn]] void FailWrite(int error);
  // Runs a step of the job; whatever ends the step early (a failure, Esc, a
  // signal) ends the job with it.
  void AbandoningJobOnThrow(const std::function<void()>& step);

  Terminal& terminal_;
  PrinterDestination destination_;
  int fd_ = -1;
  std::optional<PrintCommand> command_;
};

}  // namespace clubdex
