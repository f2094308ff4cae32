/*
 * Decides from argv alone whether the program prints its help or version, runs a command-line
 * mode, rejects the command line, or goes on to its terminal screens. CheckCommandLine looks up
 * argv[1] among the program's modes, and ModeArguments splits the arguments after it into one FILE
 * and the mode's options. RunMode then calls the mode with err wrapped in PrefixedLines, so every
 * line it writes carries the program's name. Each misuse ends in one line on err and status 2.
 * PrintUsage builds --help from the same ProgramIdentity table the parser reads.
 */
#include "CommandLine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "PrefixedLines.h"

namespace clubdex {

namespace {

// text in lines of at most 79 columns, each after indent.
void PrintWrapped(std::string_view text, std::size_t indent, std::ostream& out) {
  std::size_t column = 0;
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // A line breaks only once something past the indent is on it, so a word wider than the room
    // left still goes out whole after the indent. For example, at column 75 a five-letter word
    // needs 75 + 1 + 5 = 81 > 79, so it starts a new line.
    if (column > indent && column + 1 + word.size() > 79) {
      out << "\n";
      column = 0;
    }
    if (column == 0) {
      out << std::string(indent, ' ');
      column = indent;
    } else {
      out << ' ';
      ++column;
    }
    out << word;
    column += word.size();
  }
  // Ends the last line; empty text prints nothing.
  if (column > 0) out << "\n";
}

// " FILE", or nothing for a mode that takes no argument.
std::string ArgumentAfter(const CommandLineMode& mode) {
  return mode.argument.empty() ? std::string() : " " + std::string(mode.argument);
}

void PrintUsage(const ProgramIdentity& program, std::ostream& out) {
  out << "Usage: " << program.name << " [-h | --help | --version]\n";
  for (const CommandLineMode& mode : program.modes) {
    out << "       " << program.name << " " << mode.option << ArgumentAfter(mode);
    for (const ModeOption& option : mode.options) {
      out << " [" << option.name << (option.value.empty() ? "" : " ") << option.value << "]";
    }
    out << "\n";
  }
  out << program.summary << "\n"
      << "Run it in a terminal of at least 80 x 25 in the folder that holds its data file.\n";
  if (!program.modes.empty()) {
    out << "These need no terminal and work on the data file in the current folder:\n";
    for (const CommandLineMode& mode : program.modes) {
      const std::string given = std::string(mode.option) + ArgumentAfter(mode);
      // Pads the mode column to 16: "--export FILE" (13 characters) gets 3 blanks, and anything of
      // 15 characters or more gets a single blank before its description.
      std::size_t gap = given.size() < 15 ? 16 - given.size() : 1;
      out << "  " << given << std::string(gap, ' ') << mode.description << "\n";
      for (const ModeOption& option : mode.options) {
        std::string given = std::string(option.name) + (option.value.empty() ? "" : " ") + std::string(option.value);
        out << "      " << given << std::string(given.size() < 24 ? 25 - given.size() : 1, ' ') << option.description
            << "\n";
      }
      if (!mode.details.empty()) PrintWrapped(mode.details, 6, out);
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
// user as a line, never as an abort. Every line it writes on err begins with
// the program's name, whoever in the mode writes it.
int RunMode(const ProgramIdentity& program, const CommandLineMode& mode, std::string_view file,
            const GivenOptions& options, std::ostream& out, std::ostream& err) {
  PrefixedLines prefixed(err, std::string(program.name) + ": ");
  // An exception the mode lets out becomes a prefixed line and status 1 instead of leaving the
  // program unhandled.
  try {
    return mode.run(file, options, out, prefixed);
  } catch (const std::exception& unexpected) {
    prefixed << file << ": " << unexpected.what() << "\n";
    return 1;
  } catch (...) {
    prefixed << file << ": unexpected failure\n";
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

// "a file" for FILE, "a folder" for DIR and the like.
std::string NeededArgument(const CommandLineMode& mode) {
  // Any argument name other than FILE is called a folder.
  if (mode.argument == "FILE") return "a file";
  return "a folder";
}

// The mode's FILE and options from the arguments after it; nothing, with
// what is wrong in problem, when they are not one FILE and options the mode
// takes, each with its value.
std::optional<std::pair<std::string_view, GivenOptions>> ModeArguments(const CommandLineMode& mode, int argc,
                                                                       const char* const* argv,
                                                                       std::string& problem) {
  std::optional<std::string_view> file;
  GivenOptions options;
  // Starts at 2 because argv[1] is the mode's own option. An option that takes a value consumes
  // the next argument even if it starts with --, and a repeated option keeps its last value.
  for (int i = 2; i < argc; ++i) {
    std::string_view argument = argv[i];
    auto option = std::find_if(mode.options.begin(), mode.options.end(),
                               [&](const ModeOption& o) { return o.name == argument; });
    if (option != mode.options.end()) {
      if (option->value.empty()) {
        options[std::string(argument)] = "";
      } else if (i + 1 < argc) {
        options[std::string(argument)] = argv[++i];
      } else {
        problem = "option " + Quoted(argument) + " needs a value";
        return std::nullopt;
      }
    } else if (argument.starts_with("--")) {
      problem = "unknown option " + Quoted(argument) + " for " + Quoted(mode.option);
      return std::nullopt;
    } else if (file || mode.argument.empty()) {
      problem = "unexpected argument " + Quoted(argument) + " after " + Quoted(argv[1]);
      return std::nullopt;
    } else {
      file = argument;
    }
  }
  if (!file && !mode.argument.empty()) {
    problem = "option " + Quoted(mode.option) + " needs " + NeededArgument(mode);
    return std::nullopt;
  }
  // A mode that takes no argument gets an empty file view.
  return std::pair{file.value_or(std::string_view{}), std::move(options)};
}

}  // namespace

std::optional<int> CheckCommandLine(int argc, const char* const* argv, const ProgramIdentity& program,
                                    bool onTerminal, std::ostream& out, std::ostream& err) {
  if (argc > 1) {
    std::string_view argument = argv[1];
    const std::string seeHelp = "see " + std::string(program.name) + " --help";
    const CommandLineMode* mode = FindMode(program, argument);
    const bool known = argument == "--help" || argument == "-h" || argument == "--version" || mode;
    if (!known) {
      // A lone "-" is not treated as an option, so it is reported as an unexpected argument.
      const bool option = argument.size() > 1 && argument.front() == '-';
      return Misused(program, (option ? "unknown option " : "unexpected argument ") + Quoted(argument),
                     seeHelp, err);
    }
    // Checked before ModeArguments so that a mode typed alone gets the exact command to type, such
    // as "type NAME --export FILE", rather than only the pointer to --help.
    if (mode && argc == 2 && !mode->argument.empty()) {
      return Misused(program, "option " + Quoted(argument) + " needs " + NeededArgument(*mode),
                     "type " + std::string(program.name) + " " + std::string(argument) + " " +
                         std::string(mode->argument),
                     err);
    }
    if (mode) {
      std::string problem;
      if (auto given = ModeArguments(*mode, argc, argv, problem)) {
        return RunMode(program, *mode, given->first, given->second, out, err);
      }
      return Misused(program, problem, seeHelp, err);
    }
    // --help, -h and --version take nothing after them.
    if (argc > 2) {
      return Misused(program, "unexpected argument " + Quoted(argv[2]) + " after " + Quoted(argument), seeHelp,
                     err);
    }
    if (argument == "--version") {
      out << program.name << " " << program.version << "\n";
    } else {
      PrintUsage(program, out);
    }
    return 0;
  }
  // The terminal only matters when there are no arguments, so help, version and the modes work
  // with redirected input and output.
  if (!onTerminal) {
    err << program.name << ": standard input and output must be a terminal\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace clubdex
