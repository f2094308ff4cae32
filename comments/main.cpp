#include "ClubdexVersion.h"
#include "CommentExchange.h"
#include "CommentsProgram.h"
#include "ExchangeCommands.h"
#include "ProgramMain.h"

int main(int argc, char** argv) {
  const std::vector<clubdex::CommandLineMode> modes =
      clubdex::ExchangeModes(clubdex::CommentExchangeFormat(), clubdex::Restore::NotOffered);
  const clubdex::ProgramIdentity identity{
      "ClubdexC", "Clubdex comments: keeps a team manager's dated comments on the players.",
      CLUBDEX_VERSION, modes};
  return clubdex::RunOnTerminal(
      argc, argv, identity,
      [](clubdex::Console& console, const std::vector<std::filesystem::path>& programDirectories) {
        clubdex::CommentsOptions options;
        options.programDirectories = programDirectories;
        clubdex::RunCommentsProgram(console, options);
      });
}
