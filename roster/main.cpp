/*
 * Builds the roster's command-line modes, which are the player exchange modes with restore
 * offered, and runs the roster program on the terminal with them.
 */
#include "ExchangeCommands.h"
#include "PlayerExchange.h"
#include "ProgramMain.h"
#include "RosterProgram.h"

int main(int argc, char** argv) {
  using namespace clubdex;
  const std::vector<CommandLineMode> modes = ExchangeModes(PlayerExchangeFormat(), Restore::Offered);
  return RunOnTerminal(argc, argv, RosterIdentity(modes), RunRosterProgram);
}
