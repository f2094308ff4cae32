#pragma once

// Whole programs under the fuzzers: the helpers that need the program
// skeleton beside those of FuzzSupport.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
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

// The fuzz input as keys typed into a program started in a fresh folder on
// a data file holding seed, its fellow programs there as stubs. A failure
// report is a fault; check then looks at the folder the program left.
template <typename Program, typename Check>
void RunOnKeys(const std::uint8_t* data, std::size_t size, std::size_t maxKeys, const std::string& dataFile,
               const std::string& seed, std::initializer_list<const char*> programs, Program program,
               Check check) {
  ScratchDir scratch;
  WriteBytes(scratch.Path() / dataFile, seed);
  InstallProgramStubs(scratch.Path(), programs);
  QuietTerminal terminal;
  TypeScript(terminal, data, size, maxKeys);
  RunProgramIn(scratch.Path(), terminal, program);
  if (auto message = terminal.FailureMessage()) Violation("failure report: " + *message);
  check(scratch.Path());
}

}  // namespace clubdex::fuzz
