#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace clubdex {

// A mode that does its work on files and ends without a terminal, as
// `ClubdexM --export FILE`: run gets FILE and answers the exit status.
struct CommandLineMode {
  std::string_view option;       // e.g. --export
  std::string_view description;  // one line for --help
  std::function<int(std::string_view file, std::ostream& out, std::ostream& err)> run;
};

struct ProgramIdentity {
  std::string_view name;     // e.g. ClubdexM
  std::string_view summary;  // one line: what the program does
  std::string_view version;
  std::span<const CommandLineMode> modes = {};
};

// Answers the command line before anything touches the terminal or a file:
// --help (or -h) and --version print to out and give 0, a mode with its file
// runs and gives its status, anything else is one line on err saying what
// was wrong and what to type, and gives 2; standard input or output that is
// not a terminal is said on err and gives 1. Nothing (nullopt) means: start.
std::optional<int> CheckCommandLine(int argc, const char* const* argv, const ProgramIdentity& program,
                                    bool onTerminal, std::ostream& out, std::ostream& err);

}  // namespace clubdex
