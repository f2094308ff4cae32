#pragma once

#include <filesystem>
#include <source_location>
#include <stdexcept>
#include <string>

namespace clubdex {

// Error numbers of the failures the programs can meet; each has its fixed
// message in the failure report.
enum class FailureCode : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,
  OutOfStringSpace = 14,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  FileNotFound = 53,
  DeviceIOError = 57,
  FileAlreadyExists = 58,
  DiskFull = 61,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  RenameAcrossDisks = 74,
  PathFileAccessError = 75,
  PathNotFound = 76,
  Unprintable = 0,
};

// The report's message for a code, e.g. "Disk full".
const char* FailureMessage(FailureCode code);

// The failure code for an errno of a file or device operation.
FailureCode FailureFromErrno(int error);

// A file's path as a failure names it: "PRINTER.TXT" rather than
// "./PRINTER.TXT".
std::string ShownPath(const std::filesystem::path& path);

// A failure that no part of the program handles: it unwinds to the program's
// top level, which shows the failure report and ends the program.
class Failure : public std::runtime_error {
 public:
  explicit Failure(FailureCode code,
                   std::source_location where = std::source_location::current());
  // A failure that concerns a file or printer (subject), with the system's
  // reason in words.
  Failure(FailureCode code, std::string subject, std::string reason,
          std::source_location where = std::source_location::current());

  // A failed system call on subject, with the code the caller gives it.
  Failure(FailureCode code, std::string subject, int error,
          std::source_location where = std::source_location::current());

  // A failed system call on subject: the code and the reason come from the
  // errno.
  static Failure FromErrno(int error, std::string subject,
                           std::source_location where = std::source_location::current());

  FailureCode Code() const { return code_; }
  // Four hex digits, a colon and four hex digits, derived from where the
  // failure was raised so that one fault always reports the same address.
  std::string Address() const { return address_; }
  // The file or printer involved, empty when none was.
  const std::string& Subject() const { return subject_; }
  // The system's reason ("No space left on device"), empty when there is none.
  const std::string& Reason() const { return reason_; }
  // The errno the failure came from, 0 when it did not come from one.
  int SystemError() const { return systemError_; }

 private:
  FailureCode code_;
  std::string address_;
  std::string subject_;
  std::string reason_;
  int systemError_ = 0;
};

// Raised once a screen has told the user why the program cannot go on with
// its data file (in use, or not a file it may use): the program ends with
// exit status 1, the reason repeated on standard error.
class ProgramRefused : public std::runtime_error {
 public:
  explicit ProgramRefused(const std::string& reason) : std::runtime_error(reason) {}
};

// Raised from a key wait when the process was asked to end (SIGTERM, SIGHUP,
// SIGINT): the program unwinds, closing its files, and the terminal is restored.
class TerminationRequested : public std::exception {
 public:
  explicit TerminationRequested(int signal) : signal_(signal) {}
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return "termination requested"; }

 private:
  int signal_;
};

// Raised by the line input when Ctrl+C is typed: the program ends through the
// failure report with "*Break*".
class BreakRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "*Break*"; }
};

}  // namespace clubdex
