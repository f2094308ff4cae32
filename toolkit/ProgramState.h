#pragma once

#include <filesystem>
#include <memory>
#include <string>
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

// The screen, the printer and the suite's other programs: what every program
// has for one run.
struct ProgramBasics {
  ProgramBasics(Console& console, const ProgramOptions& options, std::string_view programName);

  Console& console;
  // The program's own name (ClubdexM): its failures' module and the start of
  // its lines on standard error.
  std::string_view programName;
  std::unique_ptr<PrinterPort> ownPrinterPort;
  Printer printer;
  SuitePrograms programs;
};

// What a program that keeps a data file has for one run; each program's own
// state adds its record buffer and working texts.
struct ProgramState : ProgramBasics {
  ProgramState(Console& console, const ProgramOptions& options, std::string_view programName,
               RecordFileParams fileParams);

  KeyedRecordFile records;
  // The editors' insert or overwrite, shared by every field; each menu
  // drawn sets it back to insert.
  bool insertMode = true;
  // The browser's last text looked for with F, offered at the next F.
  std::string lastFindText;
};

}  // namespace clubdex
