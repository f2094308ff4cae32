// A season as a manager lives it, in one terminal: a team with accented
// names comes in from a spreadsheet, a player joins by typing, a player is
// found by surname alone, and a second game's comments go under the first's.

#include <gtest/gtest.h>

#include <string>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"
#include "StoredRecords.h"

namespace clubdex::e2e {
namespace {

using testing::Comment;
using testing::Padded;

// From the comments menu: the make-comments form for a date and a name,
// the typed line on the record's first empty line, stored.
void AddComments(PtySession& s, const std::string& date, const std::string& name, const std::string& line) {
  s.Send("m");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Enter Date:?"));
  s.Send(date + "\r");
  ASSERT_TRUE(s.WaitForRow(5, "Player Name:"));
  s.Send(name + "\r");
  ASSERT_TRUE(s.WaitForRow(5, "Player Name:"));
  ASSERT_TRUE(s.Settle());
  s.Send(line);
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put into file? (Y/N)"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R S  C O M M E N T S  M E N U"));
}

TEST(SeasonE2E, AnAccentedTeamImportedJoinedByTypingFoundBySurnameAndCommentedTwice) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "team.csv",
                 "Player Name,Home Phone\r\n"
                 "\"N\u00fa\u00f1ez, Sof\u00eda\",217-555-0101\r\n"
                 "\"M\u00fcller, Jonas\",217-555-0102\r\n"
                 "\"O'Brien, Pat\",217-555-0103\r\n"
                 "\"Adams, John\",217-555-0104\r\n");
  {
    PtySession import(PtyOptions{.program = kClubdexM, .args = {"--import", "team.csv"}, .workDir = dir.Path()});
    ASSERT_EQ(import.WaitForExit(), ExitStatus::Exited(0));
  }

  PtySession s(PtyOptions{.program = kClubdexM, .workDir = dir.Path()});
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(4, "There are 4 records in the ClubdexM.Dat file"));

  // A new player, typed as his mother spells him; ł is not in the code page.
  s.Send("1");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to add or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "PlayerName:"));
  s.Send("w\u00f3jcik, \u0142ukasz");
  s.Send(std::string(11, '\r'));
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put in file?"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to add or edit a record"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(4, "There are 5 records in the ClubdexM.Dat file"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat").substr(4 * 211, 25), Padded("WOJCIK, LUKASZ", 25));

  // Her surname, without its accents, finds her at once.
  s.Send("2");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to view a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Player Name :"));
  s.Send("nunez\r");
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 3 of 5"));
  ASSERT_TRUE(s.WaitForRow(21, "<E>dit"));
  EXPECT_EQ(s.Text(5, 38, 12), "NU\u00d1EZ, SOFIA");
  EXPECT_EQ(s.Row(22).find("not on the roster"), std::string::npos) << s.Row(22);
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));

  // Two games' comments for the new player, the second under the first.
  s.Send("7");
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R S  C O M M E N T S  M E N U"));
  ASSERT_NO_FATAL_FAILURE(AddComments(s, "04/11/26", "w\u00f3jcik, \u0142ukasz", "GAME 1 GOOD ARM"));
  ASSERT_NO_FATAL_FAILURE(AddComments(s, "04/18/26", "wojcik, lukasz", "GAME 2 TWO HITS"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexC.Dat"),
            Comment("WOJCIK, LUKASZ", "04/18/26", {{1, "GAME 1 GOOD ARM"}, {2, "GAME 2 TWO HITS"}}));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(12, " Thank you for using Clubdex "));
  s.Send(" ");
  EXPECT_EQ(s.WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));
}

}  // namespace
}  // namespace clubdex::e2e
