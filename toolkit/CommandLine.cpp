/*
 * Decides from argv whether the program starts its screen, prints help or version, runs a file
 * mode, or refuses. CheckCommandLine looks the first argument up among the fixed options and the
 * program's modes through FindMode. It then checks the argument count, and only after that does it
 * act. Usage problems go through Misused with status 2. Modes run inside RunMode, so an exception
 * becomes one line and status 1. The terminal test comes last, so every answer to arguments works
 * with redirected streams.
 */
#include "CommandLine.h"

#include <exception>
#include <string>

namespace clubdex {

namespace {

void PrintUsage(const ProgramIdentity& program, std::ostream& out) {
  out << "Usage: " << program.name << " [-h | --help | --version]\n";
  for (const CommandLineMode& mode : program.modes) {
    out << "       " << program.name << " " << mode.option << " FILE\n";
  }
  out << program.summary << "\n"
      << "Run it in a terminal of at least 80 x 25 in the folder that holds its data file.\n";
  if (!program.modes.empty()) {
    out << "These need no terminal and work on the data file in the current folder:\n";
    for (const CommandLineMode& mode : program.modes) {
      // Pads so that descriptions line up: an 8-character option such as --export gets 3 spaces,
      // so its description starts 2 + 8 + 5 + 3 = 18 characters in. Options of 10 characters or
      // more get a single space and push their description further right.
      std::size_t gap = mode.option.size() < 10 ? 11 - mode.option.size() : 1;
      out << "  " << mode.option << " FILE" << std::string(gap, ' ') << mode.description << "\n";
    }
  }
  out << "See " << program.name << "(1).\n";
}

const CommandLineMode* FindMode(const ProgramIdentity& program, std::string_view option) {
  for (const CommandLineMode& mode : program.modes) {
    if (mode.option == option) return &mode;
  }
  return nullptr;
}

// A mode reports its own failures; anything else it meets still reaches the
// user as a line, never as an abort.
int RunMode(const ProgramIdentity& program, const CommandLineMode& mode, std::string_view file,
            std::ostream& out, std::ostream& err) {
  try {
    return mode.run(file, out, err);
  } catch (const std::exception& unexpected) {
    err << program.name << ": " << file << ": " << unexpected.what() << "\n";
    return 1;
  } catch (...) {
    err << program.name << ": " << file << ": unexpected failure\n";
    return 1;
  }
}

// One line on what was wrong and what to type instead; status 2.
int Misused(const ProgramIdentity& program, std::string_view what, std::string_view instead,
            std::ostream& err) {
  err << program.name << ": " << what << "; " << instead << "\n";
  return 2;
}

std::string Quoted(std::string_view argument) { return "'" + std::string(argument) + "'"; }

}  // namespace

std::optional<int> CheckCommandLine(int argc, const char* const* argv, const ProgramIdentity& program,
                                    bool onTerminal, std::ostream& out, std::ostream& err) {
  if (argc > 1) {
    std::string_view argument = argv[1];
    const std::string seeHelp = "see " + std::string(program.name) + " --help";
    const CommandLineMode* mode = FindMode(program, argument);
    const bool known = argument == "--help" || argument == "-h" || argument == "--version" || mode;
    if (!known) {
      // A lone "-" has size 1, so it is reported as an unexpected argument rather than an unknown
      // option.
      const bool option = argument.size() > 1 && argument.front() == '-';
      return Misused(program, (option ? "unknown option " : "unexpected argument ") + Quoted(argument),
                     seeHelp, err);
    }
    if (mode && argc == 2) {
      return Misused(program, "option " + Quoted(argument) + " needs a file",
                     "type " + std::string(program.name) + " " + std::string(argument) + " FILE", err);
    }
    // A mode takes argv[1] and its file, anything else takes argv[1] alone; argv[expected] is then
    // the first word too many, e.g. "--help extra" gives argc 3 and names argv[2].
    const int expected = mode ? 3 : 2;
    if (argc > expected) {
      return Misused(program, "unexpected argument " + Quoted(argv[expected]) + " after " +
                                  Quoted(argument), seeHelp, err);
    }
    if (mode) return RunMode(program, *mode, argv[2], out, err);
    if (argument == "--version") {
      out << program.name << " " << program.version << "\n";
    } else {
      PrintUsage(program, out);
    }
    return 0;
  }
  if (!onTerminal) {
    err << program.name << ": standard input and output must be a terminal\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace clubdex
