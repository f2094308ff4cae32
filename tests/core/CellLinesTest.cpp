/*
 * Checks that JoinLines turns CR LF, LF or lone CR breaks into single blanks, trims blanks around
 * each break, drops empty lines and returns the number of lines it found.
 */
#include "CellLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clubdex {
namespace {

TEST(CellLinesTest, EachLineBreakBecomesOneBlank) {
  struct Case {
    std::string cell;
    std::string joined;
    int lines;
  };
  const std::vector<Case> cases{
      {"14 Birch Lane\r\nApt 2", "14 Birch Lane Apt 2", 2},
      {"14 Birch Lane\nApt 2", "14 Birch Lane Apt 2", 2},
      {"14 Birch Lane\rApt 2", "14 Birch Lane Apt 2", 2},
      {"14 Birch Lane  \r\n  Apt 2", "14 Birch Lane Apt 2", 2},
      {"a\n\r\n\nb\n", "a b", 5},
      {"\r\n", "", 2},
      {"one line", "one line", 1},
      {"tab\tkept\nthere", "tab\tkept there", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.cell));
    // Starts non-empty so each case also shows the output is replaced, not appended to.
    std::string joined = "left from before";
    EXPECT_EQ(JoinLines(c.cell, joined), c.lines);
    EXPECT_EQ(joined, c.joined);
  }
}

}  // namespace
}  // namespace clubdex
