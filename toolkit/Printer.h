#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace clubdex {

// Where printed bytes go. Opened on the first byte of a job and closed at its
// end, so that a print queue receives each job as it finishes.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes; a port that cannot be opened or written raises a Failure
  // ("Device unavailable", "Device fault", "Device I/O error").
  virtual void Send(std::string_view bytes) = 0;
  // Ends the current job (closes the file or the pipe); a print command that
  // fails raises "Device fault".
  virtual void FinishJob() = 0;
};

// The line printer as the programs use it: code page 437 bytes, lines ending
// in CR LF, a print head column starting at 1, no page feeds.
class Printer {
 public:
  explicit Printer(PrinterPort& port);

  void PrinterText(std::string_view text, bool lineEnd);
  void PrinterText(int number, bool lineEnd);  // print form, as on screen
  void PrinterTab(int column);
  void FinishJob();

  int HeadColumn() const { return headColumn_; }

 private:
  PrinterPort& port_;
  int headColumn_ = 1;
};

}  // namespace clubdex
