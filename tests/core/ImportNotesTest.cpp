/*
 * Checks ImportNotes, which turns notes about an import into entries of a shared list, each
 * prefixed with the file name, line and column. The first 1000 entries are listed in full; after
 * that each note is only counted by kind, and Finish appends one summary line per kind. AddOnce
 * drops a value already noted for the same column.
 */
#include "ImportNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clubdex {
namespace {

TEST(ImportNotesTest, TheFirstThousandAreListedAndTheRestCountedByKind) {
  std::vector<ExchangeProblem> listed;
  ImportNotes notes("in.csv", listed);
  notes.AddLine(1, "in.csv:1: Colour: columns left out");
  for (int line = 2; line < 1000; ++line) notes.Add(NoteKind::NearestLetters, line, "Name", "x stored as y");
  notes.AddOnce(NoteKind::ShortDate, 1000, "Joined", "3/10/2026", "3/10/2026 stored as 03/10/26");
  // One line from AddLine, 998 from Add and one from AddOnce make exactly 1000.
  ASSERT_EQ(listed.size(), 1000u);
  EXPECT_EQ(listed[1].text, "in.csv:2: Name: x stored as y");
  EXPECT_EQ(listed.back().text, "in.csv:1000: Joined: 3/10/2026 stored as 03/10/26");
  notes.Add(NoteKind::NearestLetters, 1002, "Name", "x stored as y");
  notes.Add(NoteKind::JoinedLines, 1003, "Note", "2 lines joined into one: a b");
  notes.Add(NoteKind::NearestLetters, 1004, "Name", "x stored as y");
  notes.AddOnce(NoteKind::ShortDate, 1005, "Joined", "3/10/2026", "3/10/2026 stored as 03/10/26");
  notes.AddOnce(NoteKind::ShortDate, 1006, "Joined", "3/11/2026", "3/11/2026 stored as 03/11/26");
  // The summaries do not follow arrival order: the joined-lines note came before the dates but is
  // listed last. The date count is 1 because 3/10/2026 was already noted for Joined.
  notes.Finish();
  std::vector<std::string> after;
  for (std::size_t i = 1000; i < listed.size(); ++i) after.push_back(listed[i].text);
  EXPECT_EQ(after, (std::vector<std::string>{"in.csv: and 2 more values stored with the nearest letters",
                                             "in.csv: and 1 more dates stored as MM/DD/YY",
                                             "in.csv: and 1 more values with their lines joined into one"}));
}

// A value is listed once for its column, also when another column holds it.
TEST(ImportNotesTest, AValueIsListedOnceForEachColumn) {
  std::vector<ExchangeProblem> listed;
  ImportNotes notes("in.csv", listed);
  for (int line = 2; line <= 4; ++line) {
    notes.AddOnce(NoteKind::ShortDate, line, "Joined", "3/10/2026", "3/10/2026 stored as 03/10/26");
    notes.AddOnce(NoteKind::ShortDate, line, "Passed", "3/10/2026", "3/10/2026 stored as 03/10/26");
  }
  notes.Finish();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].text, "in.csv:2: Joined: 3/10/2026 stored as 03/10/26");
  EXPECT_EQ(listed[1].text, "in.csv:2: Passed: 3/10/2026 stored as 03/10/26");
}

}  // namespace
}  // namespace clubdex
