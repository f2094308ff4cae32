#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "Printer.h"

namespace clubdex {

// Keeps every byte sent, for tests.
class CapturedPrinterPort : public PrinterPort {
 public:
  void Send(std::string_view bytes) override { bytes_.append(bytes); }
  void FinishJob() override { ++finishedJobs_; }

  const std::string& Bytes() const { return bytes_; }
  int FinishedJobs() const { return finishedJobs_; }

 private:
  std::string bytes_;
  int finishedJobs_ = 0;
};

// Where printed bytes go on the real system: a file or device to append to,
// or "|" followed by a shell command that receives them on its standard input.
struct PrinterDestination {
  std::string text;
};

// The destination named by the CLUBDEX_PRINTER setting (given here as its
// value, null when unset), or else PRINTER.TXT in the data directory.
PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting);

// The printer on the real system. Each job opens the destination on its first
// byte and closes it at FinishJob, so a print queue gets whole jobs.
class SystemPrinterPort : public PrinterPort {
 public:
  // Takes the destination from the environment (CLUBDEX_PRINTER).
  explicit SystemPrinterPort(const std::filesystem::path& dataDirectory);
  explicit SystemPrinterPort(PrinterDestination destination);
  ~SystemPrinterPort() override;

  SystemPrinterPort(const SystemPrinterPort&) = delete;
  SystemPrinterPort& operator=(const SystemPrinterPort&) = delete;

  void Send(std::string_view bytes) override;
  void FinishJob() override;

  const std::string& Destination() const { return destination_; }

 private:
  bool IsCommand() const { return !destination_.empty() && destination_.front() == '|'; }
  // The destination as a failure names it.
  std::string ShownDestination() const;
  void OpenJob();
  void StartCommand();
  struct JobEnd {
    int closeError = 0;
    int waitStatus = 0;  // of the command, as waitpid gives it
  };
  // Closes the job's descriptor and waits for its command.
  JobEnd CloseJob();

  std::string destination_;
  int fd_ = -1;
  pid_t command_ = -1;
};

}  // namespace clubdex
