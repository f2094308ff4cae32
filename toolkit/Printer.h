#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Failure.h"

namespace clubdex {

// Raised when the user stops a print job with Esc while the printer held the
// program (a print command not taking its input or not ending, a FIFO without
// a reader, a FIFO or device taking no more): the job is thrown away, its
// command ended, and the program goes on.
class PrintingStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "Printing stopped"; }
};

// A failure of the printer ("Device unavailable", "Device fault", "Disk
// full" on a printer file...), not of a data file: the printout ends there,
// its job thrown away, and the program goes on.
class PrinterFailure : public Failure {
 public:
  explicit PrinterFailure(const Failure& failure) : Failure(failure) {}
};

// Where printed bytes go. Opened on the first byte of a job and closed at its
// end, so that a print queue receives each job as it finishes.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes; a port that cannot be opened or written raises a Failure
  // ("Device unavailable", "Device fault", "Device I/O error"), and so does
  // one that must not be written ("Path/File access error").
  virtual void Send(std::string_view bytes) = 0;
  // Ends the current job (closes the file or the pipe); a print command that
  // fails raises "Device fault".
  virtual void FinishJob() = 0;
  // Throws the current job away at once, ending its command, without waiting
  // for anything: for a program that is ending.
  virtual void AbandonJob() = 0;
};

// The line printer as the programs use it: code page 437 bytes, lines ending
// in CR LF, a print head column starting at 1; a page ends only where a
// printout asks for a form feed. What the port raises as a Failure reaches
// the caller as a PrinterFailure.
class Printer {
 public:
  explicit Printer(PrinterPort& port);

  void PrinterText(std::string_view text, bool lineEnd);
  void PrinterText(int number, bool lineEnd);  // print form, as on screen
  void PrinterTab(int column);
  // Ends the page: a line end if the head is not at the start of a line,
  // then a form feed.
  void FormFeed();
  void FinishJob();
  void AbandonJob();

  int HeadColumn() const { return headColumn_; }

 private:
  void Send(const std::string& bytes);
  // Runs a step on the port; a stopped or failed job leaves the head at the
  // start of a line.
  void ToPort(const std::function<void()>& step);

  PrinterPort& port_;
  int headColumn_ = 1;
};

}  // namespace clubdex
