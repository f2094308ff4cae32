#include <cstdio>
#include <exception>

#include "Console.h"
#include "CursesTerminal.h"
#include "ProgramHandOver.h"
#include "RosterProgram.h"

int main() {
  clubdex::CursesTerminal terminal;
  clubdex::Console console(terminal);
  clubdex::RosterOptions options;
  options.programDirectories.push_back(".");
  if (auto own = clubdex::RunningProgramDirectory()) options.programDirectories.push_back(*own);
  try {
    clubdex::RunRosterProgram(console, options);
  } catch (const std::exception& error) {
    // Only a failure inside the failure report itself gets here.
    terminal.Exit(1);
  }
  terminal.Exit(0);
}
