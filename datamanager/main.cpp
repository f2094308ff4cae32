/*
 * Starts the data manager: builds its command-line modes and runs the program on the terminal with
 * them.
 */
#include "DataManagerCommands.h"
#include "DataManagerProgram.h"
#include "ProgramMain.h"

int main(int argc, char** argv) {
  using namespace clubdex;
  const std::vector<CommandLineMode> modes = DataManagerModes();
  return RunOnTerminal(argc, argv, DataManagerIdentity(modes), RunDataManagerProgram);
}
