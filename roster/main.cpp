#include "ClubdexVersion.h"
#include "ExchangeCommands.h"
#include "PlayerExchange.h"
#include "ProgramMain.h"
#include "RosterProgram.h"

int main(int argc, char** argv) {
  const std::vector<clubdex::CommandLineMode> modes =
      clubdex::ExchangeModes(clubdex::PlayerExchangeFormat(), clubdex::Restore::Offered);
  const clubdex::ProgramIdentity identity{
      "ClubdexM", "Clubdex roster: keeps the records of a sports team's players.", CLUBDEX_VERSION, modes};
  return clubdex::RunOnTerminal(
      argc, argv, identity,
      [](clubdex::Console& console, const std::vector<std::filesystem::path>& programDirectories) {
        clubdex::RosterOptions options;
        options.programDirectories = programDirectories;
        clubdex::RunRosterProgram(console, options);
      });
}
