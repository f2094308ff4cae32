#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "CommentRecord.h"
#include "Console.h"
#include "KeyedRecordFile.h"
#include "Printer.h"
#include "ProgramHandOver.h"

namespace clubdex {

// Parameters of the comments program's data file.
RecordFileParams CommentsFileParams();

struct CommentsOptions {
  std::filesystem::path dataDirectory = ".";
  // Where the suite's other programs are looked for, in order.
  std::vector<std::filesystem::path> programDirectories;
  // Where printing goes; the system printer (see SystemPrinterPort) if null.
  PrinterPort* printerPort = nullptr;
  // The file-system calls that change files; the plain system calls if null.
  FileIo* fileIo = nullptr;
};

// The program-wide state of the comments program for one run.
struct CommentsState {
  CommentsState(Console& console, const CommentsOptions& options);

  Console& console;
  std::unique_ptr<PrinterPort> ownPrinterPort;
  Printer printer;
  KeyedRecordFile records;
  SuitePrograms programs;
  CommentBuffer commentBuffer{};
  CommentTexts texts;
  bool insertMode = true;
};

// Runs the comments program from its welcome screen to its end: the
// farewell, a hand-over, or the failure report. It ends through the
// terminal's Exit or Exec and does not return normally.
void RunCommentsProgram(Console& console, const CommentsOptions& options);

}  // namespace clubdex
