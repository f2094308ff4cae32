#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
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
  // The data folder, whose own files (SuiteFiles.h) are never printed to.
  std::filesystem::path dataDirectory = ".";
  // PRINTER.TXT there, which nobody chose: anyone who may write the folder
  // could plant a link in its place, so it is opened only as a regular file
  // of its own. A file the user names is followed wherever it leads.
  bool isDefaultFile = false;
};

// The destination named by the CLUBDEX_PRINTER setting (given here as its
// value, null when unset), or else PRINTER.TXT in the data directory.
PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting);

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
  void OpenFile();
  // Refuses the default file when a link or anything but a regular file
  // stands in its place.
  void CheckDefaultFile(const struct stat& status) const;
  // Refuses a printer that is the suite file named.
  void CheckNotSuiteFile(const std::optional<std::string>& suiteFile) const;
  void StartCommand();
  // Waits for fd (the printer, or the command's end) while the user can stop
  // the job; true when fd is ready. A negative fd waits for the time alone.
  bool AwaitPrinter(int fd, short events, double maxSeconds);
  // The command's wait status, once it has ended.
  int AwaitCommandEnd();
  // Ends the job after a write failed with error, and raises its failure.
  [[noreturn]] void FailWrite(int error);
  // Ends the command's process group: politely first, then for certain.
  void EndCommand();
  // The command's wait status if it ends within seconds; it is then reaped.
  std::optional<int> CommandStatusWithin(double seconds);
  // The command's status once it has ended, or can no longer be waited
  // for, with the command forgotten; nothing while it runs.
  std::optional<int> ReapIfEnded();
  void ForgetCommand();

  Terminal& terminal_;
  std::string destination_;
  std::filesystem::path dataDirectory_;
  bool isDefaultFile_ = false;
  int fd_ = -1;
  pid_t command_ = -1;
  int commandEnded_ = -1;  // a pidfd of the command, readable once it has ended
};

}  // namespace clubdex
