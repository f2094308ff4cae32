// The data manager's screens over a team folder on the headless terminal:
// each job asks for its file or folder, runs as its command-line mode does
// and shows what it said, a page at a time.
#include <gtest/gtest.h>

#include <optional>

#include "DataManagerProgram.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PrinterPorts.h"
#include "RosterFixture.h"
#include "SuiteFiles.h"
#include "TeamBackup.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Each key is a std::string so it can sit in Run's key list next to typed texts.
const std::string kEnter(kEnterKey), kEsc(kEscKey), kPgDn(kPgDnKey);

class DataManagerScreensTest : public ::testing::Test {
 protected:
  DataManagerScreensTest() {
    // The roster is stored SMITH first, so any test that finds ADAMS first shows that sorting took
    // place.
    WriteFileBytes(dir / kRosterDataFile, PlayerBytes("SMITH", "1 Main") + PlayerBytes("ADAMS", "2 Oak"));
    // The clock is fixed, so the backup folder's date and the timestamp it lists are known in
    // advance.
    terminal.SetClock(2026, 12, 13, 10, 0, 0);
  }

  // Types the keys (a text as one key per character) and runs the program
  // until they run out.
  void Run(const std::vector<std::string>& keys) {
    // Every run queues a space before the test's own keys.
    terminal.TypeKeys(" ");
    for (const std::string& key : keys) {
      // A string of more than one character that does not start with a NUL byte is typed as text.
      // One-character strings, and strings starting with NUL, are sent as a single key.
      if (key.size() > 1 && key[0] != '\0') {
        terminal.TypeText(key);
      } else {
        terminal.TypeKeys(key);
      }
    }
    Console console(terminal);
    ProgramOptions options{dir.Path(), {dir.Path()}, &printer};
    // Once the queued keys are used up the terminal throws ScriptExhausted, so this exception is
    // the normal way a run ends here.
    EXPECT_THROW(RunDataManagerProgram(console, options), ScriptExhausted);
  }

  std::string Row(int row) const { return testing::TrimmedRow(terminal.Presented(), row); }
  bool Shows(std::string_view text) const {
    // All 25 screen rows are searched, so a test does not need to know which row a line lands on.
    for (int row = 1; row <= 25; ++row) {
      if (Row(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing::TempDir dir;
  HeadlessTerminal terminal;
  CapturedPrinterPort printer;
};

TEST_F(DataManagerScreensTest, ContactsAreWrittenToTheFileTyped) {
  Run({"1", (dir / "team.vcf").string(), kEnter});
  EXPECT_TRUE(Shows("2 contacts written to " + (dir / "team.vcf").string()));
  const std::string cards = ReadFileBytes(dir / "team.vcf");
  // The contacts come out with ADAMS before SMITH, which is the reverse of the order in the file.
  EXPECT_LT(cards.find("FN:ADAMS"), cards.find("FN:SMITH"));
}

TEST_F(DataManagerScreensTest, NothingTypedReturnsToTheMenu) {
  for (const char* item : {"1", "3", "4"}) {
    SCOPED_TRACE(item);
    Run({item, kEnter});
    EXPECT_TRUE(Shows("T E A M   D A T A   M A N A G E R"));
  }
  // An empty answer for any of the three items writes nothing, so only the roster and its lock
  // remain in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);  // the roster, its lock
}

TEST_F(DataManagerScreensTest, ImportProblemsAreShownAPageAtATime) {
  std::string csv = "PlayerName,HomePhone\r\n";
  for (int line = 2; line <= 41; ++line) csv += "P" + std::to_string(line) + ",555-0101-0101\r\n";
  WriteFileBytes(dir / "in.csv", csv);
  Run({"5", "3", (dir / "in.csv").string(), kEnter, kEnter, kPgDn});
  EXPECT_NE(Row(4).find("Page 2 of "), std::string::npos) << Row(4);
  EXPECT_TRUE(Shows("in.csv:"));
  EXPECT_FALSE(Shows("in.csv:2: HomePhone"));
  // After the import run the roster still holds exactly the fixture's two records.
  EXPECT_EQ(ReadFileBytes(dir / kRosterDataFile), PlayerBytes("SMITH", "1 Main") + PlayerBytes("ADAMS", "2 Oak"));
}

TEST_F(DataManagerScreensTest, ImportTakesTheChosenSeparatorAndIndexesTheNewRoster) {
  WriteFileBytes(dir / "in.csv", "PlayerName;HomePhone\r\nJONES;555-0101\r\n");
  // Separator: comma, then semicolon.
  Run({"5", "3", (dir / "in.csv").string(), kEnter, "s", "s", kEnter, kEsc});
  // The roster now holds the two fixture players plus JONES, and the file's size matches three
  // fixed-length records.
  EXPECT_TRUE(Shows("There are 3 records in the ClubdexM.Dat file")) << Row(4);
  EXPECT_EQ(ReadFileBytes(dir / kRosterDataFile).size(), 3u * kPlayerRecordLength);
}

TEST_F(DataManagerScreensTest, ABackupIsMadeAndListedThenRestoredByItsNumber) {
  const fs::path stick = dir / "stick";
  fs::create_directory(stick);
  Run({"3", stick.string(), kEnter});
  // The backup folder is named with the clock's date, and the listing shows its time and counts: 2
  // players and 0 comment records.
  EXPECT_TRUE(Shows("Backed up into " + (stick / "clubdex-2026-12-13").string()));
  EXPECT_TRUE(Shows("Backups in " + stick.string() + ":"));
  EXPECT_TRUE(Shows("clubdex-2026-12-13    taken 2026-12-13 10:00:00   2 players, 0 comment records"));

  const std::string backedUp = ReadFileBytes(dir / kRosterDataFile);
  // The roster is overwritten before the restore, so only a real restore can bring the backed-up
  // bytes back.
  WriteFileBytes(dir / kRosterDataFile, PlayerBytes("JONES"));
  // The "1" chooses the first backup in the listing.
  Run({"4", stick.string(), kEnter, kEnter, "1", kEnter, kEnter});
  EXPECT_TRUE(Shows("Restored the team from " + (stick / "clubdex-2026-12-13").string()));
  EXPECT_EQ(ReadFileBytes(dir / kRosterDataFile), backedUp);
  // After the restore the stick holds two backups, one more than before.
  EXPECT_EQ(BackupsIn(stick).size(), 2u);
}

TEST_F(DataManagerScreensTest, TheSheetIsPrintedWithTheListingsProgress) {
  Run({"2", kEnter});
  // Progress is shown for each player, and the last message seen is for player 2 of 2.
  EXPECT_TRUE(Shows("Printing player 2 of 2"));
  EXPECT_EQ(printer.FinishedJobs(), 1);
  EXPECT_TRUE(printer.Bytes().starts_with("GAME-DAY SHEET"));
  EXPECT_LT(printer.Bytes().find("ADAMS"), printer.Bytes().find("SMITH"));
}

}  // namespace
}  // namespace clubdex
