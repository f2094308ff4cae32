#include "CommandLine.h"

#include <string>

namespace clubdex {

namespace {

void PrintUsage(const ProgramIdentity& program, std::ostream& out) {
  out << "Usage: " << program.name << " [--help | --version]\n"
      << program.summary << "\n"
      << "Run it in a terminal of at least 80 x 25 in the folder that holds its data file.\n"
      << "See " << program.name << "(1).\n";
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
