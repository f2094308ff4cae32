/*
 * Offers the comments exchange modes, without restore, on the command line, and otherwise runs the
 * comments program on the terminal.
 */
#include "CommentExchange.h"
#include "CommentsProgram.h"
#include "ExchangeCommands.h"
#include "ProgramMain.h"

int main(int argc, char** argv) {
  using namespace clubdex;
  const std::vector<CommandLineMode> modes = ExchangeModes(CommentExchangeFormat(), Restore::NotOffered);
  return RunOnTerminal(argc, argv, CommentsIdentity(modes), RunCommentsProgram);
}
