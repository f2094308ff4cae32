#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace clubdex {

struct ProgramIdentity {
  std::string_view name;     // e.g. ClubdexM
  std::string_view summary;  // one line: what the program does
  std::string_view version;
};

// Answers the command line before anything touches the terminal or a file:
// --help and --version print to out and give 0, any other argument prints
// the usage to err and gives 2, and standard input or output that is not a
// terminal is said on err and gives 1. Nothing (nullopt) means: start.
std::optional<int> CheckCommandLine(int argc, const char* const* argv, const ProgramIdentity& program,
                                    bool onTerminal, std::ostream& out, std::ostream& err);

}  // namespace clubdex
