#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace clubdex {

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

  bool IsCommand() const { return !text.empty() && text.front() == '|'; }
  // The shell command of a command destination: what follows the "|".
  std::string_view Command() const { return std::string_view(text).substr(1); }
  // The destination as a failure names it.
  std::string Shown() const;
};

// The destination named by the CLUBDEX_PRINTER setting (given here as its
// value, null when unset), or else PRINTER.TXT in the data directory.
PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting);

// Opens a file or device destination for appending, without blocking, and
// returns its descriptor. Refuses one of the suite's own files under any
// name, and a default file that is a link or no regular file ("Path/File
// access error"), both before the open and on the file then open; a file
// that cannot be opened is "Device unavailable". While a FIFO has no reader,
// waitForReader is called between tries: it may end the wait by throwing.
int OpenPrinterFile(const PrinterDestination& destination,
                    const std::function<void(double seconds)>& waitForReader);

}  // namespace clubdex
