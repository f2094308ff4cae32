#include "CommandLine.h"

#include <exception>
#include <string>

namespace clubdex {

namespace {

void PrintUsage(const ProgramIdentity& program, std::ostream& out) {
  out << "Usage: " << program.name << " [--help | --version]\n";
  for (const CommandLineMode& mode : program.modes) {
    out << "       " << program.name << " " << mode.option << " FILE\n";
  }
  out << program.summary << "\n"
      << "Run it in a terminal of at least 80 x 25 in the folder that holds its data file.\n";
  if (!program.modes.empty()) {
    out << "These need no terminal and work on the data file in the current folder:\n";
    for (const CommandLineMode& mode : program.modes) {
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

}  // namespace

std::optional<int> CheckCommandLine(int argc, const char* const* argv, const ProgramIdentity& program,
                                    bool onTerminal, std::ostream& out, std::ostream& err) {
  if (argc > 1) {
    std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
      PrintUsage(program, out);
      return 0;
    }
    if (argc == 2 && argument == "--version") {
      out << program.name << " " << program.version << "\n";
      return 0;
    }
    if (const CommandLineMode* mode = FindMode(program, argument); mode && argc == 3) {
      return RunMode(program, *mode, argv[2], out, err);
    }
    PrintUsage(program, err);
    return 2;
  }
  if (!onTerminal) {
    err << program.name << ": standard input and output must be a terminal\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace clubdex
