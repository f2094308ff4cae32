// The statistics program's own screens, headless: the pages of each
// statistic, their printing, and the refusal of a roster another program
// writes. ProgramShellTest runs its welcome, menu and hand-overs with the
// other programs'.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PrinterPorts.h"
#include "RosterProgram.h"
#include "StatisticsFixture.h"
#include "StatisticsProgram.h"

namespace clubdex {
namespace {

using testing::PlayerOf;
using testing::TempDir;
using testing::TrimmedRow;

// The keys are held as strings so they can be collected into the key vectors that Run queues.
const std::string kPgDn(kPgDnKey), kPgUp(kPgUpKey), kEsc(kEscKey);

// Row 4 from column 2: the heading, and the page number ending at column 79.
std::string HeadingRow(const std::string& heading, const std::string& page) {
  // The text spans columns 2 to 79, which is 78 characters. For example, "Players by age" (14) and
  // "Page 1 of 1" (11) leave 53 spaces between them.
  return heading + std::string(78 - heading.size() - page.size(), ' ') + page;
}

class StatisticsScreensTest : public ::testing::Test {
 protected:
  // The data folder and the program search path both point at the temporary folder, and printing
  // goes to the captured port, which lives as long as the fixture.
  StatisticsScreensTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
    options.printerPort = &printer;
  }

  // A fresh terminal on the day the statistics are made.
  HeadlessTerminal& NewTerminal() {
    // emplace replaces any earlier terminal, so each Run inside a case loop starts with no queued
    // keys, no presented screens and no bells.
    terminal.emplace();
    terminal->SetClock(2026, 12, 12, 10, 0, 0);
    return *terminal;
  }

  // Runs the program with these keys until they run out.
  void Run(const std::vector<std::string>& keys) {
    NewTerminal();
    // Every key is queued before the program starts. The program then throws ScriptExhausted when
    // it asks for one more key, which leaves the last screen presented for the checks.
    for (const std::string& key : keys) terminal->TypeKeys(key);
    Console console(*terminal);
    EXPECT_THROW(RunStatisticsProgram(console, options), ScriptExhausted);
  }

  std::string Row(int row) const { return TrimmedRow(terminal->Presented(), row); }

  // Rows first to last of the last screen, each from column 2.
  std::vector<std::string> Rows(int first, int last) const {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) {
      // Column 1 and column 80 are dropped. For a blank row, find_last_not_of returns npos, npos +
      // 1 wraps to 0, and the erase leaves an empty string.
      std::string text = terminal->Presented().RowText(row).substr(1, 78);
      rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
    }
    return rows;
  }

  TempDir dir;
  ProgramOptions options;
  CapturedPrinterPort printer;
  std::optional<HeadlessTerminal> terminal;
};

TEST_F(StatisticsScreensTest, EachItemShowsItsStatisticUnderItsHeading) {
  testing::WriteTeam(dir.Path());
  struct Case {
    std::string key;
    std::vector<std::string> rows;  // 4 to 8
  };
  // Each item answers to either a letter or a digit; other tests here use "1" for the ages and "e"
  // for the physical exams. An empty string stands for a blank row under a shorter statistic.
  const Case cases[] = {
      {"a",
       {HeadingRow("Players by age", "Page 1 of 1"), "Players: 4",
        "Age 11: 2 players", "  ADAMS, AL", "  M\x9ALLER, MO"}},
      {"3",
       {HeadingRow("Physical exam due or missing", "Page 1 of 1"),
        "Passed before 12/12/25: 1 player", "  BAKER, BO                  11/30/25", "No date: 1 player", "  COLE, CY"}},
      {"n",
       {HeadingRow("No emergency contact", "Page 1 of 1"),
        "No emergency name or phone: 1 player", "  COLE, CY", "", ""}},
      {"5",
       {HeadingRow("Restrictions on physical activity", "Page 1 of 1"),
        "With a restriction: 1 player", "  BAKER, BO                  Asthma - inhaler", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Every run here types a space first, then the menu key.
    Run({" ", c.key});
    EXPECT_NE(Row(2).find("T E A M   S T A T I S T I C S"), std::string::npos);
    EXPECT_EQ(Rows(4, 8), c.rows);
    // These footer rows are the same for every statistic.
    EXPECT_EQ(Row(21), std::string(36, ' ') + "<P>rint");
    EXPECT_EQ(Row(22), std::string(15, ' ') + "<PgUp> for Previous page     <PgDn> for Next page");
    EXPECT_EQ(Row(23), std::string(21, ' ') + "Press <Esc> to return to the Main Menu");
  }
}

TEST_F(StatisticsScreensTest, AStatisticWithNoPlayersSaysSo) {
  // No team is written, so the statistic reports "No players" instead of a count.
  Run({" ", "5"});
  EXPECT_EQ(Rows(4, 6), (std::vector<std::string>{
                            HeadingRow("Restrictions on physical activity", "Page 1 of 1"),
                            "No players", ""}));
}

// Twenty players of one age: 22 lines, 15 to a page.
TEST_F(StatisticsScreensTest, PgDnAndPgUpTurnThePagesAndStopAtTheEnds) {
  // The names run AAA to TTT, all age 11, giving "Players: 20", "Age 11: 20 players" and 20 names.
  // Page 1 shows rows 5 to 19, from "Players: 20" through MMM (2 lines plus 13 names). Page 2
  // holds NNN to TTT, so its row 19 is blank.
  std::vector<PlayerBuffer> players;
  for (char letter = 'A'; letter < 'A' + 20; ++letter) {
    players.push_back(PlayerOf({{kPlayerName, std::string(3, letter)}, {kPlayerAgeHgtWgt, "11"}}));
  }
  testing::WriteFileBytes(dir / "ClubdexM.Dat", testing::FileOf(players));
  struct Case {
    std::vector<std::string> keys;
    std::string pageLine;
    std::string firstLine;  // row 5
    std::string lastLine;   // row 19
    int bells;
  };
  // A PgDn on the last page, or a PgUp on the first, rings the bell once and stays on the page.
  const Case cases[] = {
      {{}, "Page 1 of 2", "Players: 20", "  MMM", 0},
      {{kPgDn}, "Page 2 of 2", "  NNN", "", 0},
      {{kPgDn, kPgDn}, "Page 2 of 2", "  NNN", "", 1},
      {{kPgDn, kPgUp}, "Page 1 of 2", "Players: 20", "  MMM", 0},
      {{kPgUp}, "Page 1 of 2", "Players: 20", "  MMM", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageLine + " after " + std::to_string(c.keys.size()) + " keys");
    std::vector<std::string> keys{" ", "1"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    Run(keys);
    const std::string headingRow = Rows(4, 4).front();
    // Only the end of the heading row is compared, because the page label is right-aligned at
    // column 79.
    EXPECT_EQ(headingRow.substr(headingRow.size() - c.pageLine.size()), c.pageLine);
    EXPECT_EQ(Rows(5, 5).front(), c.firstLine);
    EXPECT_EQ(Rows(19, 19).front(), c.lastLine);
    EXPECT_EQ(terminal->BellCount(), c.bells);
  }
}

TEST_F(StatisticsScreensTest, PrintsTheHeadingAndEveryLine) {
  testing::WriteTeam(dir.Path());
  Run({" ", "e", "p"});
  const std::string rule = " " + std::string(75, '=') + "\r\n";
  // The printout is one job: a 75-character '=' rule, the heading, the rule again, then each line
  // indented one space, a '-' rule and a blank line, all ending in CR LF.
  EXPECT_EQ(printer.Bytes(), rule + " Physical exam due or missing\r\n" + rule +
                                 " Passed before 12/12/25: 1 player\r\n"
                                 "   BAKER, BO                  11/30/25\r\n"
                                 " No date: 1 player\r\n"
                                 "   COLE, CY\r\n"
                                 " " + std::string(75, '-') + "\r\n\r\n");
  EXPECT_EQ(printer.FinishedJobs(), 1);
  // After printing, the screen stays on the statistic.
  EXPECT_EQ(Rows(4, 5), (std::vector<std::string>{
                            HeadingRow("Physical exam due or missing", "Page 1 of 1"),
                            "Passed before 12/12/25: 1 player"}));
}

TEST_F(StatisticsScreensTest, EscStopsThePrintingBeforeTheNextLine) {
  testing::WriteTeam(dir.Path());
  // Esc is already queued when printing begins. It stops the job after the heading, before the
  // first statistic line, but the closing rule is still printed.
  Run({" ", "1", "p", kEsc});
  const std::string rule = " " + std::string(75, '=') + "\r\n";
  EXPECT_EQ(printer.Bytes(), rule + " Players by age\r\n" + rule + " " + std::string(75, '-') + "\r\n\r\n");
  EXPECT_NE(Row(22).find("Printing stopped"), std::string::npos) << Row(22);
}

// Another program writes the roster: the statistics wait for a key and end,
// reading nothing.
TEST_F(StatisticsScreensTest, RefusesARosterInUse) {
  testing::WriteTeam(dir.Path());
  // The lock is held for the whole test, so the program finds the roster in use from the start.
  KeyedRecordFile held(dir.Path(), RosterFileParams());
  ASSERT_TRUE(held.Lock());
  // Only the space is queued. The program has to end by exiting; asking for a second key would
  // throw ScriptExhausted instead.
  NewTerminal().TypeKeys(" ");
  Console console(*terminal);
  try {
    RunStatisticsProgram(console, options);
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramExited& exited) {
    EXPECT_EQ(exited.status, 1);
  }
  // The refusal is shown on row 18, starting at column 20, before the program waits for a key.
  EXPECT_EQ(Row(18), std::string(19, ' ') + "ClubdexM.Dat is in use by another program");
  ASSERT_EQ(terminal->ExitNotes().size(), 1u);
  // rfind with position 0 tests for a prefix. The note must begin with the program name and the
  // message, and the text after the last colon is not checked.
  EXPECT_EQ(terminal->ExitNotes().front().rfind("ClubdexS: ClubdexM.Dat is in use by another program: ", 0), 0u)
      << terminal->ExitNotes().front();
}

}  // namespace
}  // namespace clubdex
