#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "Printer.h"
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
//
// A print command never holds the program: while it does not take its input
// or has not ended, the terminal's keys and signals are watched. Esc stops
// the job (PrintingStopped); a termination signal or a closed terminal ends
// the command along with the program. The command runs in a process group
// of its own, so whatever it started ends with it.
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

  const std::string& Destination() const { return destination_; }

 private:
  bool IsCommand() const { return !destination_.empty() && destination_.front() == '|'; }
  // The destination as a failure names it.
  std::string ShownDestination() const;
  void OpenJob();
  void StartCommand();
  // Waits for fd (the pipe, or the command's end) while the user can stop
  // the job; true when fd is ready.
  bool AwaitCommand(int fd, short events, double maxSeconds);
  // The command's wait status, once it has ended.
  int AwaitCommandEnd();
  // Ends the command's process group: politely first, then for certain.
  void EndCommand();
  bool CommandEndsWithin(double seconds);
  void ForgetCommand();

  Terminal& terminal_;
  std::string destination_;
  int fd_ = -1;
  pid_t command_ = -1;
  int commandEnded_ = -1;  // a pidfd of the command, readable once it has ended
};

}  // namespace clubdex
