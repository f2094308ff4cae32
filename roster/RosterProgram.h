#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "Console.h"
#include "KeyedRecordFile.h"
#include "PlayerRecord.h"
#include "Printer.h"
#include "ProgramHandOver.h"

namespace clubdex {

// Parameters of the roster program's data file.
RecordFileParams RosterFileParams();

struct RosterOptions {
  std::filesystem::path dataDirectory = ".";
  // Where the suite's other programs are looked for, in order.
  std::vector<std::filesystem::path> programDirectories;
  // Where printing goes; the system printer (see SystemPrinterPort) if null.
  PrinterPort* printerPort = nullptr;
  // The file-system calls that change files; the plain system calls if null.
  FileIo* fileIo = nullptr;
};

// The program-wide state of the roster program for one run.
struct RosterState {
  RosterState(Console& console, const RosterOptions& options);

  Console& console;
  std::unique_ptr<PrinterPort> ownPrinterPort;
  Printer printer;
  KeyedRecordFile records;
  SuitePrograms programs;
  PlayerBuffer playerBuffer{};
  bool insertMode = true;
  // The text last returned by the editor for each field of the player form,
  // kept for the whole run as start texts.
  std::array<std::string, kPlayerFieldCount> lastEntered;
};

// Runs the roster program from its welcome screen to its end: the farewell,
// a hand-over, or the failure report. It ends through the terminal's Exit or
// Exec and does not return normally.
void RunRosterProgram(Console& console, const RosterOptions& options);

}  // namespace clubdex
