/*
 * Drives CheckCommandLine with argument lists and a flag for whether standard input and output are
 * a terminal, catching both output streams in string streams. An empty status means nothing was
 * asked and the program goes on; 0 answers --help or --version, 2 is a one-line misuse and 1 a
 * failure. Modes given in the ProgramIdentity run without a terminal through their callback, whose
 * return value becomes the status, and --help lists each mode with its argument name.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <vector>

namespace clubdex {
namespace {

TEST(CommandLine, AnswersBeforeTheProgramStarts) {
  const ProgramIdentity program{"ClubdexM", "Keeps players.", "1.2.3"};
  struct Case {
    std::vector<const char*> arguments;
    bool onTerminal;
    std::optional<int> status;
    const char* out;  // start of what goes to standard output
    const char* err;  // start of what goes to standard error
  };
  // The loop puts the program name in front of each list; with no arguments only the terminal flag
  // decides: a terminal gives no status, and no terminal gives status 1.
  const Case cases[] = {
      {{}, true, std::nullopt, "", ""},
      {{"--version"}, false, 0, "ClubdexM 1.2.3\n", ""},
      {{"--help"}, true, 0, "Usage: ClubdexM", ""},
      {{"-h"}, false, 0, "Usage: ClubdexM", ""},
      {{"--help", "extra"}, true, 2, "",
       "ClubdexM: unexpected argument 'extra' after '--help'; see ClubdexM --help\n"},
      {{"--bogus"}, true, 2, "", "ClubdexM: unknown option '--bogus'; see ClubdexM --help\n"},
      {{"-x", "team.csv"}, true, 2, "", "ClubdexM: unknown option '-x'; see ClubdexM --help\n"},
      {{"team.csv"}, true, 2, "", "ClubdexM: unexpected argument 'team.csv'; see ClubdexM --help\n"},
      {{}, false, 1, "", "ClubdexM: standard input and output must be a terminal"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"ClubdexM"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(::testing::PrintToString(argv));
    std::ostringstream out, err;
    EXPECT_EQ(CheckCommandLine(static_cast<int>(argv.size()), argv.data(), program, c.onTerminal, out, err),
              c.status);
    // rfind at position 0 matches only at the start, so this checks that each stream begins with
    // the expected text.
    EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << out.str();
    EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
    if (*c.out == '\0') {
      EXPECT_EQ(out.str(), "");
    }
    // An empty expectation, or a misuse with status 2, must match the whole stream, which proves
    // no usage text follows the message.
    if (*c.err == '\0' || c.status == 2) {
      EXPECT_EQ(err.str(), c.err);  // a misuse is one line, without the usage
    }
  }
}

// A mode runs without a terminal and answers the status itself.
TEST(CommandLine, RunsAModeWithItsFileWithoutATerminal) {
  std::string given;
  const CommandLineMode modes[] = {
      {"--export", "write the records to FILE", [&](std::string_view file, const GivenOptions&, std::ostream& out, std::ostream&) {
         given = file;
         out << "done\n";
         return 7;
       }}};
  const ProgramIdentity program{"ClubdexM", "Keeps players.", "1.2.3", modes};
  auto run = [&](std::vector<const char*> argv, std::ostringstream& out, std::ostringstream& err) {
    argv.insert(argv.begin(), "ClubdexM");
    return CheckCommandLine(static_cast<int>(argv.size()), argv.data(), program, false, out, err);
  };
  std::ostringstream out, err;
  // The callback's 7 passes through as the status, and what it writes reaches the given stream.
  EXPECT_EQ(run({"--export", "team.csv"}, out, err), 7);
  EXPECT_EQ(given, "team.csv");
  EXPECT_EQ(out.str(), "done\n");
  EXPECT_EQ(err.str(), "");

  std::ostringstream noFileOut, noFileErr;
  // Without its file the mode is refused with status 2 before its callback runs; FILE is the name
  // a mode gets when, as here, it names none.
  EXPECT_EQ(run({"--export"}, noFileOut, noFileErr), 2);
  EXPECT_EQ(noFileErr.str(), "ClubdexM: option '--export' needs a file; type ClubdexM --export FILE\n");

  std::ostringstream twoFilesOut, twoFilesErr;
  EXPECT_EQ(run({"--export", "a.csv", "b.csv"}, twoFilesOut, twoFilesErr), 2);
  EXPECT_EQ(twoFilesErr.str(),
            "ClubdexM: unexpected argument 'b.csv' after '--export'; see ClubdexM --help\n");
  EXPECT_EQ(given, "team.csv");  // neither ran the mode

  std::ostringstream helpOut, helpErr;
  EXPECT_EQ(run({"--help"}, helpOut, helpErr), 0);
  // Help gives each mode a usage line under the plain one and an option line with its argument and
  // description.
  EXPECT_NE(helpOut.str().find("       ClubdexM --export FILE\n"), std::string::npos) << helpOut.str();
  EXPECT_NE(helpOut.str().find("  --export FILE   write the records to FILE\n"), std::string::npos) << helpOut.str();
}

// A mode's argument is named as --help names it; a mode may take none.
TEST(CommandLine, ModesTakeAFolderOrNothing) {
  std::vector<std::string> given;
  // Both modes share this callback, which logs the argument it gets; a mode that takes none gets
  // an empty one.
  auto note = [&](std::string_view file, const GivenOptions&, std::ostream&, std::ostream&) {
    given.emplace_back(file);
    return 0;
  };
  // The last field names the mode's argument: empty means it takes none, and DIR makes the
  // missing-argument message say folder.
  const CommandLineMode modes[] = {
      {"--sheet", "print the sheet", note, {}, {}, ""},
      {"--backup", "back up into DIR", note, {}, {}, "DIR"},
  };
  const ProgramIdentity program{"ClubdexD", "Manages.", "1.2.3", modes};
  struct Case {
    std::vector<const char*> argv;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--sheet"}, 0, ""},
      {{"--sheet", "x"}, 2, "ClubdexD: unexpected argument 'x' after '--sheet'; see ClubdexD --help\n"},
      {{"--backup", "/media/usb"}, 0, ""},
      {{"--backup"}, 2, "ClubdexD: option '--backup' needs a folder; type ClubdexD --backup DIR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.front());
    std::vector<const char*> argv = c.argv;
    argv.insert(argv.begin(), "ClubdexD");
    std::ostringstream out, err;
    EXPECT_EQ(CheckCommandLine(static_cast<int>(argv.size()), argv.data(), program, false, out, err), c.status);
    EXPECT_EQ(err.str(), c.err);
  }
  // Only the two accepted calls reached the callback: the sheet with an empty argument, the backup
  // with its folder.
  EXPECT_EQ(given, (std::vector<std::string>{"", "/media/usb"}));
  std::ostringstream help, err;
  const char* argv[] = {"ClubdexD", "--help"};
  EXPECT_EQ(CheckCommandLine(2, argv, program, false, help, err), 0);
  // A mode without an argument gets a bare usage line and an option line with only its name.
  EXPECT_NE(help.str().find("       ClubdexD --sheet\n       ClubdexD --backup DIR\n"), std::string::npos) << help.str();
  EXPECT_NE(help.str().find("  --sheet         print the sheet\n  --backup DIR    back up into DIR\n"),
            std::string::npos)
      << help.str();
}

// Whatever a mode meets reaches the user as a line and a status, never as an
// abort.
TEST(CommandLine, AModeThatThrowsEndsWithALine) {
  const CommandLineMode modes[] = {
      {"--import", "read FILE", [](std::string_view, const GivenOptions&, std::ostream&, std::ostream&) -> int {
         throw std::ios_base::failure("basic_filebuf::underflow error reading the file");
       }}};
  const ProgramIdentity program{"ClubdexM", "Keeps players.", "1.2.3", modes};
  const char* argv[] = {"ClubdexM", "--import", "folder"};
  std::ostringstream out, err;
  // The exception is caught and becomes status 1, its message prefixed by the program and the
  // mode's argument.
  EXPECT_EQ(CheckCommandLine(3, argv, program, false, out, err), 1);
  EXPECT_EQ(err.str().rfind("ClubdexM: folder: basic_filebuf::underflow error reading the file", 0), 0u) << err.str();
}

}  // namespace
}  // namespace clubdex
