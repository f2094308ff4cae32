/*
 * Answers the command line first, then opens a curses terminal and hands the program's run a
 * Console over it, with options naming where the suite's programs are looked for. A terminal that
 * refuses to open ends with status 1 and its reason on standard error.
 */
#include "ProgramMain.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "CursesTerminal.h"
#include "ProgramHandOver.h"
#include "TerminalRefused.h"

namespace clubdex {

int RunOnTerminal(int argc, char** argv, const ProgramIdentity& program,
                  const std::function<void(Console&, const ProgramOptions&)>& run) {
  bool onTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  // A status here means the command line was settled without the screen, and it becomes the exit
  // status.
  if (auto status = CheckCommandLine(argc, argv, program, onTerminal, std::cout, std::cerr)) {
    return *status;
  }
  std::optional<CursesTerminal> opened;
  try {
    opened.emplace();
  } catch (const TerminalRefused& refusal) {
    std::cerr << program.name << ": " << refusal.what() << '\n';
    return 1;
  }
  CursesTerminal& terminal = *opened;
  Console console(terminal);
  try {
    ProgramOptions options;
    options.programDirectories = ProgramSearchDirectories(RunningProgramDirectory(), std::getenv("PATH"));
    run(console, options);
  } catch (const std::exception&) {
    // Only a failure inside the failure report itself gets here.
    terminal.Exit(1);
  }
  // Reached once run returns normally; the program ends with status 0.
  ExitThrough(terminal, 0);
}

}  // namespace clubdex
