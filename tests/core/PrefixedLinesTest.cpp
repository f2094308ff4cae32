/*
 * Checks PrefixedLines, a stream wrapper that writes a prefix before each line passing through it.
 * Checks too that CheckCommandLine sends a mode's error stream through such a wrapper, with the
 * program's name and ": " as the prefix, while its standard output passes unchanged.
 */
#include "PrefixedLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace clubdex {
namespace {

TEST(PrefixedLines, EveryLineBeginsWithThePrefixHoweverItIsWritten) {
  struct Case {
    std::vector<std::string> pieces;
    std::string written;
  };
  const Case cases[] = {
      {{"one line\n"}, "P: one line\n"},
      {{"two\nlines\n"}, "P: two\nP: lines\n"},
      {{"split ", "across ", "writes\n", "then more\n"}, "P: split across writes\nP: then more\n"},
      {{"no line end"}, "P: no line end"},
      {{"\n", "\n"}, "P: \nP: \n"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pieces));
    std::ostringstream to;
    PrefixedLines prefixed(to, "P: ");
    // A line split over several writes still gets one prefix, and an empty list of pieces writes
    // nothing, not even the prefix.
    for (const std::string& piece : c.pieces) prefixed << piece;
    // flush pushes out the last line, which may lack a newline, as in the "no line end" case.
    prefixed.flush();
    EXPECT_EQ(to.str(), c.written);
  }
}

// A mode's own lines on err, whoever in it writes them, after the name.
TEST(PrefixedLines, AModesLinesOnStandardErrorBeginWithTheProgramsName) {
  const CommandLineMode modes[] = {
      {"--import", "read FILE", [](std::string_view file, const GivenOptions&, std::ostream& out, std::ostream& err) {
         err << file << ":2: PlayerName: holds a double quote\n" << file << ":3: PlayerName: named twice\n";
         out << "not on err\n";
         return 1;
       }}};
  const ProgramIdentity program{"ClubdexC", "Keeps comments.", "1.2.3", modes};
  const char* argv[] = {"ClubdexC", "--import", "in.csv"};
  std::ostringstream out, err;
  // 3 is argc; the mode's return value of 1 comes back from CheckCommandLine unchanged.
  EXPECT_EQ(CheckCommandLine(3, argv, program, false, out, err), 1);
  EXPECT_EQ(err.str(), "ClubdexC: in.csv:2: PlayerName: holds a double quote\n"
                       "ClubdexC: in.csv:3: PlayerName: named twice\n");
  EXPECT_EQ(out.str(), "not on err\n");
}

}  // namespace
}  // namespace clubdex
