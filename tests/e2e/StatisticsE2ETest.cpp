// The built statistics program: started from the other programs' menus by
// the names they give it, handing back, and its report without a terminal.

#include <gtest/gtest.h>

#include <string>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace clubdex::e2e {
namespace {

const char* const kRosterTitle = "C L U B D E X   M E N U";
const char* const kStatisticsTitle = "T E A M   S T A T I S T I C S";

// One player without a physical exam's date, the rest of the record blank.
void WriteOnePlayer(const TempDir& dir) {
  std::string record = "ADAMS, AL";
  record.resize(211, ' ');
  WriteFileBytes(dir / "ClubdexM.Dat", record);
}

// ClubdexM starts it as StatisticsModule, ClubdexC as ClubdexS; either way
// its item 7 hands over to the roster.
TEST(StatisticsE2E, StartedFromEitherMenuAndHandsBackToTheRoster) {
  struct Case {
    const std::string& program;
    const char* menuTitle;
  };
  const Case cases[] = {
      {kClubdexM, kRosterTitle},
      {kClubdexC, "M A N A G E R S  C O M M E N T S  M E N U"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    WriteOnePlayer(dir);
    PtySession s(PtyOptions{.program = c.program, .workDir = dir.Path()});
    ASSERT_TRUE(ReachMenu(s, c.menuTitle));
    s.Send("6");
    ASSERT_TRUE(s.WaitForRow(18, "Read 1 player and 0 comment records"));
    ASSERT_TRUE(ReachMenu(s, kStatisticsTitle));
    s.Send("3");
    ASSERT_TRUE(s.WaitForRow(4, "Physical exam due or missing"));
    EXPECT_TRUE(s.WaitForRow(5, "No date: 1 player"));
    EXPECT_TRUE(s.WaitForRow(6, "ADAMS, AL"));
    // The page drawn whole: until then row 6 may still show the menu's
    // "Press <Esc> to quit" beside the name.
    ASSERT_TRUE(s.Settle());
    s.Send(Keys::Esc);
    ASSERT_TRUE(s.WaitForRow(6, "Press <Esc> to quit"));
    s.Send("7");
    ASSERT_TRUE(s.WaitForRow(18, "1 records in ClubdexM.Dat have been sorted and indexed"));
    ASSERT_TRUE(ReachMenu(s, kRosterTitle));
    EXPECT_TRUE(s.WaitForRow(4, "There are 1 records in the ClubdexM.Dat file"));
    s.Send("q");
    s.Send(" ");
    EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
  }
}

// The report goes to standard output without the screens; what it says of
// this team does not depend on the day.
TEST(StatisticsE2E, ReportsWithoutTheScreens) {
  TempDir dir;
  WriteOnePlayer(dir);
  PtySession s(PtyOptions{.program = kClubdexS, .args = {"--report"}, .workDir = dir.Path()});
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
  EXPECT_FALSE(s.AltScreen());
  const char* const rows[] = {
      "Players by age", "Players: 1", "Age unreadable: 1 player", "  ADAMS, AL", "",
      "Positions", "No position named: 1 player", "  ADAMS, AL", "",
      "Physical exam due or missing", "No date: 1 player", "  ADAMS, AL", "",
  };
  for (int row = 1; row <= static_cast<int>(std::size(rows)); ++row) {
    std::string text = s.Row(row);
    EXPECT_EQ(text.erase(text.find_last_not_of(' ') + 1), rows[row - 1]) << "row " << row;
  }
}

}  // namespace
}  // namespace clubdex::e2e
