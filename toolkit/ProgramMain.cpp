#include "ProgramMain.h"

#include <unistd.h>

#include <exception>
#include <iostream>

#include "CursesTerminal.h"
#include "ProgramHandOver.h"

namespace clubdex {

int RunOnTerminal(int argc, char** argv, const ProgramIdentity& program,
                  const std::function<void(Console&, const std::vector<std::filesystem::path>&)>& run) {
  bool onTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  if (auto status = CheckCommandLine(argc, argv, program, onTerminal, std::cout, std::cerr)) {
    return *status;
  }
  CursesTerminal terminal;
  Console console(terminal);
  std::vector<std::filesystem::path> programDirectories{"."};
  if (auto own = RunningProgramDirectory()) programDirectories.push_back(*own);
  try {
    run(console, programDirectories);
  } catch (const std::exception&) {
    // Only a failure inside the failure report itself gets here.
    terminal.Exit(1);
  }
  terminal.Exit(0);
}

}  // namespace clubdex
