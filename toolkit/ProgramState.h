#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "Console.h"
#include "KeyedRecordFile.h"
#include "Printer.h"
#include "ProgramHandOver.h"

namespace clubdex {

struct ProgramOptions {
  std::filesystem::path dataDirectory = ".";
  // Where the suite's other programs are looked for, in order.
  std::vector<std::filesystem::path> programDirectories;
  // Where printing goes; the system printer (see SystemPrinterPort) if null.
  PrinterPort* printerPort = nullptr;
  // The file-system calls that change files; the plain system calls if null.
  FileIo* fileIo = nullptr;
};

// What a program keeps for one run, whichever program it is; each program's
// own state adds its record buffer and working texts.
struct ProgramState {
  ProgramState(Console& console, const ProgramOptions& options, std::string_view programName,
               RecordFileParams fileParams);

  Console& console;
  // The program's own name (ClubdexM): its failures' module and the start of
  // its lines on standard error.
  std::string_view programName;
  std::unique_ptr<PrinterPort> ownPrinterPort;
  Printer printer;
  KeyedRecordFile records;
  SuitePrograms programs;
  // The editors' insert or overwrite, shared by every field; each menu
  // drawn sets it back to insert.
  bool insertMode = true;
};

}  // namespace clubdex
