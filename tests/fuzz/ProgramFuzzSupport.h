#pragma once

// Whole programs under the fuzzers: the helpers that need the program
// skeleton beside those of FuzzSupport.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "PrinterPorts.h"
#include "ProgramState.h"

namespace clubdex::fuzz {

// Runs a whole program (RunRosterProgram, RunCommentsProgram) on the data
// folder dir with the keys typed on terminal, its printing captured and the
// suite's programs looked for in dir, until it ends.
template <typename Program>
void RunProgramIn(const std::filesystem::path& dir, HeadlessTerminal& terminal, Program program) {
  Console console(terminal);
  CapturedPrinterPort printer;
  ProgramOptions options;
  options.dataDirectory = dir;
  options.programDirectories = {dir};
  options.printerPort = &printer;
  RunToEnd([&] { program(console, options); });
}

// The fuzz input as a whole data file, which a program opens, looks
// through with keys typed by type, and must leave as it was.
template <typename Typing, typename Program>
void RunOnDataFile(const std::uint8_t* data, std::size_t size, const std::string& dataFile, Typing type,
                   Program program) {
  ScratchDir scratch;
  const std::string original(reinterpret_cast<const char*>(data), size);
  WriteBytes(scratch.Path() / dataFile, original);
  QuietTerminal terminal;
  type(terminal);
  RunProgramIn(scratch.Path(), terminal, program);
  Require(ReadBytes(scratch.Path() / dataFile) == original, "viewing and printing changed " + dataFile);
}

}  // namespace clubdex::fuzz
