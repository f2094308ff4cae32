#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace clubdex {

// An option a mode takes after it, in any order with its FILE.
struct ModeOption {
  std::string_view name;         // e.g. --separator
  std::string_view value;        // what follows it, as --help shows it (C); empty: none
  std::string_view description;  // one line for --help
};

// The options given, by name, with their values ("" for one without).
using GivenOptions = std::map<std::string, std::string, std::less<>>;

// A mode that does its work on files and ends without a terminal, as
// `ClubdexM --export FILE`: run gets FILE (or a folder, or nothing, as the
// mode's argument says) and the options given, and answers the exit status.
struct CommandLineMode {
  std::string_view option;       // e.g. --export
  std::string_view description;  // one line for --help
  std::function<int(std::string_view file, const GivenOptions& options, std::ostream& out, std::ostream& err)> run;
  std::span<const ModeOption> options = {};
  std::string details = {};  // more for --help, wrapped to the screen
  // What the mode takes after it, as --help names it; empty: nothing, and
  // run gets an empty file.
  std::string_view argument = "FILE";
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
// Every line on err begins with the program's name, a mode's lines too.
std::optional<int> CheckCommandLine(int argc, const char* const* argv, const ProgramIdentity& program,
                                    bool onTerminal, std::ostream& out, std::ostream& err);

}  // namespace clubdex
