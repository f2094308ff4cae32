/*
 * Runs each Clubdex program headless and checks its shared shell (welcome, menu, wrong-key
 * message, hand-over to other programs, help panel, failing printer and farewell) against a
 * ShellCase that holds the text and keys that program must show. Each test gets a fresh fixture
 * whose temporary folder is both the data folder and the only program folder, so stubs written
 * there are the only programs a hand-over can find. A test queues keys on a HeadlessTerminal, runs
 * the program's entry point through a Console, and expects it to stop in one of three ways:
 * ScriptExhausted when it asks for a key after the script has run out, ProgramHandedOver, or
 * ProgramExited. Afterwards it reads the last presented screen, the screen history, the sounds,
 * the monotonic clock and the exit notes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CommentsProgram.h"
#include "DataManagerProgram.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PrinterPorts.h"
#include "RosterProgram.h"
#include "StatisticsProgram.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::AnyScreenShows;
using testing::MakeRecord;
using testing::MissingLines;
using testing::RowSpan;
using testing::TempDir;
using testing::TrimmedRow;

// A menu key and the program it must start. Keys are listed in both cases to show that either case
// works.
struct HandOverCase {
  std::string key;
  std::string program;
};

// What each program shows where the shell draws the same screens.
struct ShellCase {
  std::string program;
  // The program's entry point. Every test calls it with a Console over the fixture's terminal and
  // the fixture's options.
  std::function<void(Console&, const ProgramOptions&)> run;
  std::string dataFile;
  // The width of each record that WriteRecords writes into dataFile.
  std::size_t recordLength;
  bool makesDataFile = true;     // in an empty folder
  // The leading blanks are part of the expected text, so they fix the column where the message
  // starts.
  std::string emptyFileLine;     // row 18 at the welcome, trimmed
  std::string threeIndexedLine;  // the same after three records
  std::string menuTitleBar;      // row 2
  std::vector<std::string> menuItemKeys;  // each leads to a screen of its own
  std::vector<std::string> menuItems;     // from row 8, column 20
  std::string listingKey;
  std::string listingLine;  // row 4 of the listing's first screen
  std::vector<std::string> listingKeys;  // its help panel
  std::vector<std::string> printFrom;    // the keys to the screen a printout starts from
  std::vector<std::string> printKeys;    // and those that start it there
  std::vector<std::string> menuKeys;     // the menu's help panel
  std::vector<std::string> browserKeys;  // the help panel over a shown record, if any
  // The order matters: the front entry is the one installed and the back entry the one left
  // missing in the not-installed test, and in every case the two name different programs.
  std::vector<HandOverCase> handOvers;
  // The front key is the one held down in the held-key test.
  std::vector<std::string> wrongKeys;
  std::string wrongKeyMessage;  // row 22, from column 22
  // The front key is the one used to quit in the any-key farewell test.
  std::vector<std::string> quitKeys;
  // The module name used in the failure report and in the exit notes.
  std::string module;
};

// Each title bar is 80 columns: an 18-column panel at each end and 44 in the middle. Here the
// middle is 8 blanks, 27 title characters and 9 blanks.
const ShellCase kRoster{
    .program = "ClubdexM",
    .run = RunRosterProgram,
    .dataFile = "ClubdexM.Dat",
    .recordLength = kPlayerRecordLength,
    .emptyFileLine = std::string(17, ' ') + "There are no records in the ClubdexM.Dat file",
    .threeIndexedLine = std::string(12, ' ') + "3 records in ClubdexM.Dat have been sorted and indexed",
    // The menu's title is shorter than those of its functions: none of their
    // letters may stay beside it.
    .menuTitleBar = "\xBA    12/12/26    \xBA" + std::string(8, ' ') + "  C L U B D E X   M E N U  " +
                    std::string(9, ' ') + "\xBA    10:00:00    \xBA",
    .menuItemKeys = {"1", "2", "3", "4"},
    .menuItems = {"1 - <A>dd Players to YOUR Team ",
                  "2 - <V>iew, Edit, Print a Record, Mark or Unmark a Record",
                  "3 - <P>rint a list of all players  ", "4 - <D>elete a Marked Record ",
                  "5 - <T>o Team Data Manager module", "6 - <G>o to Team Statistics Module",
                  "7 - <C>hain to Comments module.", "8 - <Q>uit to operating system."},
    .listingKey = "3",
    .listingLine = "Press <Enter> to print a list of all Records",
    .listingKeys = {"Press <Enter> to print a list of all Records", "Press <Esc> to return to Main Menu"},
    .printFrom = {" "},
    .printKeys = {"3", std::string(kEnterKey)},
    .menuKeys = {"1 or A         add players to your team",
                 "2 or V         view, edit, print, mark or unmark a record",
                 "3 or P         print a list of all players", "4 or D         delete the marked records",
                 "5 or T         the team data manager (ClubdexD)",
                 "6 or G         the statistics program (StatisticsModule)",
                 "7 or C         the comments program (ClubdexC)", "8, Q or Esc    quit"},
    .browserKeys = {"<E>            edit the record (S saves, Esc cancels)",
                    "<P>            print the record",
                    "<M> <U>        mark / unmark the record for deletion",
                    "<PgDn> <PgUp>  next / previous record in name order",
                    "<F>            find the next record that holds a text",
                    "<Esc>          back to the Main Menu"},
    .handOvers = {{"c", "ClubdexC"}, {"7", "ClubdexC"}, {"t", "ClubdexD"}, {"5", "ClubdexD"},
                  {"G", "StatisticsModule"}, {"6", "StatisticsModule"}},
    .wrongKeys = {"9", "x", std::string(kPgDnKey), std::string(kUpKey)},
    .wrongKeyMessage = "Press 1 - 8  or <LETTER> of selection",
    .quitKeys = {"q", "8", "\x1b"},
    .module = "CLUBDEXM",
};

// The middle 44 columns here are 1 blank, 41 title characters and 2 blanks. The back hand-over,
// ClubdexS, is the one left uninstalled in the missing-program test.
const ShellCase kComments{
    .program = "ClubdexC",
    .run = RunCommentsProgram,
    .dataFile = "ClubdexC.Dat",
    .recordLength = kCommentRecordLength,
    // The file's name has a blank after it in these messages.
    .emptyFileLine = std::string(17, ' ') + "There are no records in the ClubdexC.Dat  file",
    .threeIndexedLine = std::string(12, ' ') + "3 records in ClubdexC.Dat  have been sorted and indexed",
    // One character longer than its panel: written without its outer blanks.
    .menuTitleBar = "\xBA    12/12/26    \xBA" + std::string(1, ' ') +
                    "M A N A G E R S  C O M M E N T S  M E N U" + std::string(2, ' ') +
                    "\xBA    10:00:00    \xBA",
    .menuItemKeys = {"1", "2", "3"},
    .menuItems = {"1 - <M>ake comments on a player ",
                  "2 - <D>isplay and/or print manager's comments on a player ",
                  "3 - <L>ist the manager's comments on all of the players",
                  "4 - <R>eturn to the Player Data module ", "5 - <C>hain to Team Data Manager module",
                  "6 - <G>o to Team Statistics Module", "7 - <Q>uit and return to Operating System "},
    .listingKey = "3",
    .listingLine = "Press <ENTER> to print a list of all manager comments",
    .listingKeys = {"Press <ENTER> to print a list of all manager comments",
                    "Press <ESC> to return to main menu"},
    .printFrom = {" "},
    .printKeys = {"3", std::string(kEnterKey)},
    .menuKeys = {"1 or M         make or add to the comments on a player",
                 "2 or D         display, edit, find or print the comments",
                 "3 or L         print the comments on all players",
                 "4 or R         return to the roster program (ClubdexM)",
                 "5 or C         the team data manager (ClubdexD)",
                 "6 or G         the statistics program (ClubdexS)", "7, Q or Esc    quit"},
    .browserKeys = {"<E>            edit the record, from its date", "<P>            print the record",
                    "<PgDn> <PgUp>  next / previous record in name order",
                    "<F>            find the next record that holds a text",
                    "<Esc>          back to the Main Menu"},
    .handOvers = {{"4", "ClubdexM"}, {"r", "ClubdexM"}, {"5", "ClubdexD"}, {"c", "ClubdexD"},
                  {"6", "ClubdexS"}, {"g", "ClubdexS"}},
    // 8 is no item here: the message names the menu's own seven.
    .wrongKeys = {"8", "9", "x", std::string(kPgDnKey), std::string(kUpKey)},
    .wrongKeyMessage = "Press 1 - 7  or <LETTER> of selection",
    .quitKeys = {"q", "7", "\x1b"},
    .module = "CLUBDEXC",
};

// The statistics read the roster, and the comments when there are any.
const ShellCase kStatistics{
    .program = "ClubdexS",
    .run = RunStatisticsProgram,
    .dataFile = "ClubdexM.Dat",
    .recordLength = kPlayerRecordLength,
    .makesDataFile = false,
    .emptyFileLine = std::string(22, ' ') + "Read 0 players and 0 comment records",
    .threeIndexedLine = std::string(22, ' ') + "Read 3 players and 0 comment records",
    .menuTitleBar = "\xBA    12/12/26    \xBA" + std::string(7, ' ') + "T E A M   S T A T I S T I C S" +
                    std::string(8, ' ') + "\xBA    10:00:00    \xBA",
    .menuItemKeys = {"1", "2", "3", "4", "5", "6"},
    .menuItems = {"1 - <A>ges: the players counted and grouped by age",
                  "2 - <P>ositions and the players who can play them",
                  "3 - <E>xam: physical exam due or missing", "4 - <N>o emergency contact",
                  "5 - <R>estrictions on physical activity", "6 - <C>omments: latest dates, players without any",
                  "7 - Return to the Player <D>ata module", "8 - Chain to the <M>anager's comments module",
                  "9 - <Q>uit to operating system"},
    .listingKey = "1",
    .listingLine = "Players by age",
    .listingKeys = {"<P>            print every page", "<PgDn> <PgUp>  next / previous page",
                    "<Esc>          back to the Main Menu"},
    .printFrom = {" ", "1"},
    .printKeys = {"p"},
    .menuKeys = {"1 or A         the players counted and grouped by age",
                 "2 or P         the positions and who can play them", "3 or E         physical exam due or missing",
                 "4 or N         players with no emergency contact", "5 or R         restrictions on physical activity",
                 "6 or C         latest comments, players without any", "7 or D         the roster program (ClubdexM)",
                 "8 or M         the comments program (ClubdexC)", "9, Q or Esc    quit"},
    .browserKeys = {},
    .handOvers = {{"7", "ClubdexM"}, {"d", "ClubdexM"}, {"8", "ClubdexC"}, {"M", "ClubdexC"}},
    .wrongKeys = {"0", "x", "!", std::string(kUpKey)},
    .wrongKeyMessage = "Press 1 - 9  or <LETTER> of selection",
    .quitKeys = {"q", "9", "\x1b"},
    .module = "CLUBDEXS",
};

// The 44 middle columns are 5 blanks, a 33-character title and 6 blanks. This case runs in its own
// instantiation.
const ShellCase kDataManager{
    .program = "ClubdexD",
    .run = RunDataManagerProgram,
    .dataFile = "ClubdexM.Dat",
    .recordLength = kPlayerRecordLength,
    .emptyFileLine = std::string(17, ' ') + "There are no records in the ClubdexM.Dat file",
    .threeIndexedLine = std::string(12, ' ') + "3 records in ClubdexM.Dat have been sorted and indexed",
    .menuTitleBar = "\xBA    12/12/26    \xBA" + std::string(5, ' ') + "T E A M   D A T A   M A N A G E R" +
                    std::string(6, ' ') + "\xBA    10:00:00    \xBA",
    // Those that ask for a file or a folder take Esc as typing.
    .menuItemKeys = {"2", "5"},
    .menuItems = {"1 - <C>ontacts for a phone (vCard file)", "2 - <G>ame-day sheet to the printer",
                  "3 - <B>ack up the team", "4 - <R>estore a backup",
                  "5 - <S>preadsheet files: export, import, restore purged", "6 - <P>layer Data module",
                  "7 - <M>anager's comments module", "8 - <Q>uit to operating system."},
    .listingKey = "2",
    .listingLine = "Press <Enter> to print the game-day sheet",
    .listingKeys = {"Press <Enter> to print the game-day sheet", "Press <Esc> to return to Main Menu"},
    .printFrom = {" "},
    .printKeys = {"2", std::string(kEnterKey)},
    .menuKeys = {"1 or C         the players as contacts for a phone (vCard)", "2 or G         print the game-day sheet",
                 "3 or B         back the team up into a folder", "4 or R         restore a backup",
                 "5 or S         spreadsheet files: export, import, restore",
                 "6 or P         the roster program (ClubdexM)", "7 or M         the comments program (ClubdexC)",
                 "8, Q or Esc    quit"},
    .browserKeys = {},
    .handOvers = {{"p", "ClubdexM"}, {"6", "ClubdexM"}, {"M", "ClubdexC"}, {"7", "ClubdexC"}},
    .wrongKeys = {"9", "x", "!", std::string(kUpKey)},
    .wrongKeyMessage = "Press 1 - 8  or <LETTER> of selection",
    .quitKeys = {"q", "8", "\x1b"},
    .module = "CLUBDEXD",
};

// Runs a whole program headless in a temporary directory.
class ProgramShellTest : public ::testing::TestWithParam<ShellCase> {
 protected:
  // With the temporary folder as the only program folder, a hand-over can find only stubs written
  // there. Any program installed elsewhere on the machine cannot change a result.
  ProgramShellTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
  }

  // The ShellCase of the instantiation being run.
  const ShellCase& Program() const { return GetParam(); }

  // Writes count records named PLAYER 0, PLAYER 1 and so on. MakeRecord sizes each one to the
  // case's record length, and they are concatenated into the case's data file, replacing what was
  // there.
  void WriteRecords(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += MakeRecord("PLAYER " + std::to_string(i), Program().recordLength);
    testing::WriteFileBytes(dir / Program().dataFile, bytes);
  }

  // The stub is an executable shell script (mode 0755). The cannot-be-started test makes the same
  // file without that mode, or a folder, to get "not installed" instead.
  void InstallStub(const std::string& name) {
    testing::WriteFileBytes(dir / name, "#!/bin/sh\n");
    ::chmod((dir / name).c_str(), 0755);
  }

  // Runs a fresh program with these keys until they run out; the screen is
  // what the user saw last.
  HeadlessTerminal& RunWithKeys(const std::vector<std::string>& keys) {
    // Replaces any earlier terminal, so each run starts with a fresh screen, clock and key queue.
    // The returned reference stays valid until the next emplace.
    run.emplace();
    for (const std::string& key : keys) run->TypeKeys(key);
    Console console(*run);
    // The program never ends on its own while it still asks for keys, so running out of keys is
    // the only expected way out here.
    EXPECT_THROW(Program().run(console, options), ScriptExhausted);
    return *run;
  }

  // Runs a fresh program with these keys to its end; its terminal.
  template <typename Ending>
  HeadlessTerminal& RunToEnd(const std::vector<std::string>& keys, const std::function<void(const Ending&)>& check) {
    // The same as RunWithKeys, but the program must end by throwing Ending, which is handed to
    // check.
    run.emplace();
    for (const std::string& key : keys) run->TypeKeys(key);
    Console console(*run);
    try {
      Program().run(console, options);
      // Reached only if run returns normally, which no program should do. Any exception other than
      // Ending propagates and fails the test.
      ADD_FAILURE() << "the program did not end";
    } catch (const Ending& ending) {
      check(ending);
    }
    return *run;
  }

  // A new fixture is built for every test, so each test starts with an empty folder.
  TempDir dir;
  ProgramOptions options;
  // Optional so each run can start over with emplace.
  std::optional<HeadlessTerminal> run;
};

TEST_P(ProgramShellTest, WelcomeInEmptyFolderCreatesAnEmptyFile) {
  // With no keys, the program stops at the welcome, waiting for its first key.
  const ScreenModel& s = RunWithKeys({}).Presented();
  // The statistics program reads the roster but does not create it. The others create an empty
  // data file.
  if (Program().makesDataFile) {
    EXPECT_EQ(std::filesystem::file_size(dir / Program().dataFile), 0u);
  } else {
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
  // The codes of three diagonal cells of the welcome's art. The farewell test checks the same
  // cells.
  EXPECT_EQ(s.At(8, 18).code, 219);
  EXPECT_EQ(s.At(9, 19).code, 176);
  EXPECT_EQ(s.At(10, 20).code, 201);
  // RowSpan takes an inclusive column range: columns 31 to 50 are the 20 characters of " Welcome
  // to Clubdex ".
  EXPECT_EQ(RowSpan(s, 12, 31, 50), " Welcome to Clubdex ");
  EXPECT_EQ(TrimmedRow(s, 18), Program().emptyFileLine);
  // 26 blanks and the 28-character prompt.
  EXPECT_EQ(TrimmedRow(s, 23), std::string(26, ' ') + "Press any key to continue...");
  EXPECT_FALSE(s.Cursor().visible);
}

TEST_P(ProgramShellTest, WelcomeReportsIndexedRecords) {
  WriteRecords(3);
  EXPECT_EQ(TrimmedRow(RunWithKeys({}).Presented(), 18), Program().threeIndexedLine);
}

TEST_P(ProgramShellTest, MenuScreen) {
  WriteRecords(3);
  // The space answers the welcome, so the screen is the menu.
  const ScreenModel& s = RunWithKeys({" "}).Presented();
  EXPECT_EQ(s.RowText(2), Program().menuTitleBar);
  EXPECT_NE(TrimmedRow(s, 4).find("There are 3 records in the "), std::string::npos);
  // Columns 30 to 50 hold the 21 characters of " Press <Esc> to quit ".
  EXPECT_EQ(RowSpan(s, 6, 30, 50), " Press <Esc> to quit ");
  for (std::size_t i = 0; i < Program().menuItems.size(); ++i) {
    const std::string& item = Program().menuItems[i];
    SCOPED_TRACE(item);
    // Item i starts at row 8 + i, column 20, and spans its own length. For example, the roster's
    // eighth item sits on row 15.
    EXPECT_EQ(RowSpan(s, 8 + static_cast<int>(i), 20, 19 + static_cast<int>(item.size())), item);
  }
  // Rows 21 and 23 are blank while the menu waits, before any message is shown.
  EXPECT_EQ(TrimmedRow(s, 21), "");
  EXPECT_EQ(TrimmedRow(s, 23), "");
}

TEST_P(ProgramShellTest, MenuTitleBarIsWholeAfterEveryMenuItem) {
  WriteRecords(3);
  for (const std::string& item : Program().menuItemKeys) {
    SCOPED_TRACE(item);
    // Opens the item, leaves it with Esc, then compares row 2 exactly. Letters left over from a
    // longer function title would make it differ.
    EXPECT_EQ(RunWithKeys({" ", item, std::string(kEscKey)}).Presented().RowText(2), Program().menuTitleBar);
  }
}

TEST_P(ProgramShellTest, KeysThatAreNoMenuItemGetAFramedMessage) {
  // No records are written: the wrong-key message does not depend on the data.
  for (const std::string& key : Program().wrongKeys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    const ScreenModel& s = RunWithKeys({" ", key}).Presented();
    // Columns 22 to 58 are the 37 characters of the message. Columns 27 to 53 on row 23 hold the
    // 27-character prompt.
    EXPECT_EQ(RowSpan(s, 22, 22, 58), Program().wrongKeyMessage);
    EXPECT_EQ(RowSpan(s, 23, 27, 53), " Press any key to continue ");
  }
}

// A wrong key held down at the menu: the first gets the message, the others
// come while its tone sounds and are dropped. Once the key is let go, one key
// answers the message and the menu takes the next at once.
TEST_P(ProgramShellTest, HeldWrongKeyCostsOneMessage) {
  WriteRecords(3);
  run.emplace();
  run->TypeKeys(" ");
  // All 200 copies are queued before the clock moves. Every copy after the first must be dropped
  // while the message's tone sounds.
  for (int i = 0; i < 200; ++i) run->TypeKeys(Program().wrongKeys.front());
  run->AdvanceClock(1);  // the key is let go
  run->TypeKeys(" ");
  // The space answers the message, so this key reaches the menu and opens the listing.
  run->TypeKeys(Program().listingKey);
  Console console(*run);
  EXPECT_THROW(Program().run(console, options), ScriptExhausted);
  // The listing's line on row 4 shows that neither dropped keys nor an extra message came between.
  EXPECT_NE(TrimmedRow(run->Presented(), 4).find(Program().listingLine), std::string::npos)
      << TrimmedRow(run->Presented(), 4);
  // A single tone means only the first held key produced a message.
  EXPECT_EQ(run->Sounds().size(), 1u);
  // The 200 dropped keys did not each cost a message, so little time passed.
  EXPECT_LT(run->MonotonicSeconds(), 2.0);
}

TEST_P(ProgramShellTest, HandOverStartsInstalledProgramInEitherCase) {
  // All stubs are installed before any key is tried, so each key must pick its own program among
  // several present.
  for (const HandOverCase& c : Program().handOvers) InstallStub(c.program);
  for (const HandOverCase& c : Program().handOvers) {
    SCOPED_TRACE(c.key);
    RunToEnd<ProgramHandedOver>({" ", c.key}, [&](const ProgramHandedOver& handOver) {
      // The program folder is the temporary folder alone, so the path must be exactly that folder
      // plus the program's name.
      EXPECT_EQ(handOver.path, (dir / c.program).string());
    });
  }
}

// The framed message, then the menu waits again for a key.
TEST_P(ProgramShellTest, MissingProgramIsNotInstalledAndMenuWaitsAgain) {
  // The back hand-over is never installed in this fresh folder.
  const HandOverCase& missing = Program().handOvers.back();
  // For example, ClubdexS gives 8 + 17 = 25, so the name and text sit in 60 columns with (60 - 25)
  // / 2 = 17 blanks on the left and 18 on the right. The odd blank goes to the right.
  const std::size_t width = missing.program.size() + 17;  // " is not installed"
  // The first 9 characters of the trimmed row come before the frame's left side.
  EXPECT_EQ(TrimmedRow(RunWithKeys({" ", missing.key}).Presented(), 22).substr(9),
            "\xB3" + std::string((60 - width) / 2, ' ') + missing.program + " is not installed" +
                std::string(60 - width - (60 - width) / 2, ' ') + "\xB3");

  // The front hand-over names a different program from the back one, so it can be installed while
  // the back stays missing.
  const HandOverCase& installed = Program().handOvers.front();
  InstallStub(installed.program);
  run.emplace();
  run->TypeKeys(" ");
  run->TypeKeys(missing.key);
  run->AdvanceClock(1);  // past the message's tone
  run->TypeKeys("x");    // answers the message
  run->TypeKeys(installed.key);
  Console console(*run);
  try {
    Program().run(console, options);
    ADD_FAILURE() << "no hand-over";
  } catch (const ProgramHandedOver& handOver) {
    EXPECT_EQ(handOver.path, (dir / installed.program).string());
  }
  EXPECT_EQ(run->Sounds().size(), 1u);  // the message's tone only
}

TEST_P(ProgramShellTest, FileThatCannotBeStartedIsNotInstalledAndMenuGoesOn) {
  const HandOverCase& c = Program().handOvers.front();
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"not executable", [](const std::filesystem::path& p) { testing::WriteFileBytes(p, "#!/bin/sh\n"); }},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& file : cases) {
    SCOPED_TRACE(file.what);
    // Clears what the previous case left, since a folder cannot be replaced by writing a file and
    // a file cannot become a folder.
    std::filesystem::remove_all(dir / c.program);
    // Either way, the name exists in the program folder but is not something that can be started.
    file.make(dir / c.program);
    // The message waits for its key: the program did not end.
    EXPECT_NE(TrimmedRow(RunWithKeys({" ", c.key}).Presented(), 22).find(c.program + " is not installed"),
              std::string::npos);
  }
}

TEST_P(ProgramShellTest, FailedHandOverEndsInTheFailureReportNamingTheModule) {
  InstallStub(Program().handOvers.front().program);
  run.emplace();
  // The stub is found, but starting it fails with EACCES. The program must report the failure
  // instead of handing over.
  run->FailExecWith(EACCES);
  run->TypeKeys(" ");
  run->TypeKeys(Program().handOvers.front().key);
  Console console(*run);
  // The failure report waits for a key, so the run stops when the script runs out.
  EXPECT_THROW(Program().run(console, options), ScriptExhausted);
  std::string screen;
  // Joins all 25 rows, so the search does not depend on which row holds each line.
  for (int row = 1; row <= 25; ++row) screen += run->Presented().RowText(row) + "\n";
  EXPECT_NE(screen.find("Path/File access error in module " + Program().module + " at address "),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
}

TEST_P(ProgramShellTest, QuitShowsFarewellForFiveSecondsThenBlankScreen) {
  for (const std::string& key : Program().quitKeys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    HeadlessTerminal& ended =
        RunToEnd<ProgramExited>({" ", key}, [](const ProgramExited& exited) { EXPECT_EQ(exited.status, 0); });
    // The farewell stays about five seconds on the headless clock, with 0.6 seconds of slack.
    EXPECT_NEAR(ended.MonotonicSeconds(), 5.0, 0.6);
    const ScreenModel* farewell = nullptr;
    // Keeps the last screen in the history that shows the farewell line.
    for (const ScreenModel& screen : ended.PresentedHistory()) {
      if (RowSpan(screen, 12, 26, 54) == " Thank you for using Clubdex ") farewell = &screen;
    }
    ASSERT_NE(farewell, nullptr);
    EXPECT_EQ(farewell->At(8, 18).code, 219);
    EXPECT_EQ(farewell->At(9, 19).code, 176);
    EXPECT_EQ(farewell->At(10, 20).code, 201);
    // Row 2 held the menu's title bar, so the farewell must be drawn on a cleared screen.
    EXPECT_EQ(TrimmedRow(*farewell, 2), "");  // the menu is gone
    // After the farewell, the final screen is blank with the cursor at row 1, column 1.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(TrimmedRow(ended.Presented(), row), "");
    EXPECT_EQ(ended.Presented().Cursor().row, 1);
    EXPECT_EQ(ended.Presented().Cursor().column, 1);
  }
}

TEST_P(ProgramShellTest, AnyKeyEndsTheFarewellAtOnce) {
  HeadlessTerminal& ended = RunToEnd<ProgramExited>(
      {" ", Program().quitKeys.front(), "x"}, [](const ProgramExited& exited) { EXPECT_EQ(exited.status, 0); });
  EXPECT_LT(ended.MonotonicSeconds(), 0.5);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(TrimmedRow(ended.Presented(), row), "");
}

// F1, or ? where nothing is typed, lays the screen's keys over it until a
// key, which brings the screen back as it was and does nothing else.
TEST_P(ProgramShellTest, HelpKeyShowsTheScreensKeysThenTheScreenAsItWas) {
  // Two records, so the record shown in the browser case has another to page to.
  WriteRecords(2);
  const std::string enter(kEnterKey);
  struct Screen {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> helpLines;
  };
  std::vector<Screen> screens = {
      {"the menu", {" "}, Program().menuKeys},
      {"the listing's first screen", {" ", Program().listingKey}, Program().listingKeys},
  };
  if (!Program().browserKeys.empty()) {
    // Only programs whose browser lists keys have a record screen to test.
    screens.push_back({"a record shown", {" ", "2", enter, "1", enter}, Program().browserKeys});
  }
  for (const Screen& screen : screens) {
    // The screen as it looks without the help panel, taken from a run that stops there.
    const ScreenModel before = RunWithKeys(screen.keys).Presented();
    for (const std::string& helpKey : {std::string(kF1Key), std::string("?")}) {
      SCOPED_TRACE(std::string(screen.what) + (helpKey == "?" ? ", ?" : ", F1"));
      std::vector<std::string> keys = screen.keys;
      keys.push_back(helpKey);
      const ScreenModel panel = RunWithKeys(keys).Presented();
      // MissingLines gives back the expected lines the panel lacks, so an empty result means all
      // of them are shown.
      EXPECT_EQ(MissingLines(panel, screen.helpLines), std::vector<std::string>{});
      EXPECT_EQ(MissingLines(panel, {" Keys ", " Press any key to return "}), std::vector<std::string>{});
      // The key that closes the panel must change nothing else: every row and the cursor must
      // match the screen taken before.
      keys.push_back("x");
      const HeadlessTerminal& after = RunWithKeys(keys);
      for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(after.Presented().RowText(row), before.RowText(row)) << "row " << row;
      }
      EXPECT_EQ(after.Presented().Cursor(), before.Cursor());
      EXPECT_TRUE(after.Sounds().empty());  // no message: neither key was a wrong one
    }
  }
}

// A printer that fails ends only the printout: its framed message, then the
// screen the printout came from, as it was; the failure's line is kept for
// standard error at the end.
TEST_P(ProgramShellTest, FailingPrinterSaysSoAndGoesBackToTheScreenItCameFrom) {
  WriteRecords(2);
  const std::string enter(kEnterKey);
  struct Place {
    const char* what;
    std::vector<std::string> toScreen;
    std::vector<std::string> print;
  };
  // The statistics program starts its printout from its first report's screen, so its printFrom
  // has two keys.
  std::vector<Place> places = {{"the listing", Program().printFrom, Program().printKeys}};
  if (!Program().browserKeys.empty()) places.push_back({"the record shown", {" ", "2", enter, "1", enter}, {"p"}});
  struct FailingPrinter {
    std::string destination;
    std::string message;
    std::string subjectAndReason;
  };
  // A file inside a folder that does not exist.
  const std::string missingFolder = (dir / "no-such-folder" / "printer").string();
  // Four destinations: a pipe to a command that does not exist (exit status 127), a pipe that
  // exits with status 3, a file in the missing folder, and the program's own data file. Each has
  // the message shown on row 22 and the text that ends the exit note.
  const FailingPrinter printers[] = {
      {"|clubdex-no-such-command", "Device unavailable",
       "|clubdex-no-such-command: Exit status 127: command not found"},
      {"|cat > /dev/null; exit 3", "Device fault", "|cat > /dev/null; exit 3: Exit status 3"},
      {missingFolder, "Device unavailable", missingFolder + ": No such file or directory"},
      {(dir / Program().dataFile).string(), "Path/File access error",
       (dir / Program().dataFile).string() + ": Is Clubdex's own file " + Program().dataFile},
  };
  for (const Place& place : places) {
    // The screen the printout starts from, taken from a run that uses the default printer port.
    const ScreenModel before = RunWithKeys(place.toScreen).Presented();
    for (const FailingPrinter& printer : printers) {
      SCOPED_TRACE(std::string(place.what) + ", " + printer.destination);
      run.emplace();
      // The destination is paired with the temporary folder and printed through this run's
      // terminal.
      SystemPrinterPort port(*run, PrinterDestination{printer.destination, dir.Path()});
      options.printerPort = &port;
      for (const std::string& key : place.toScreen) run->TypeKeys(key);
      for (const std::string& key : place.print) run->TypeKeys(key);
      // Past a print command's end and the message's tone, then a key for it.
      run->AdvanceClock(1);
      run->AdvanceClock(1);
      run->TypeKeys("x");
      Console console(*run);
      EXPECT_THROW(Program().run(console, options), ScriptExhausted);
      // The port is destroyed at the end of this loop pass, so options must not keep pointing at
      // it after the run.
      options.printerPort = nullptr;
      EXPECT_TRUE(AnyScreenShows(run->PresentedHistory(), 22, printer.message));
      // Rows 3 to 25 must match the screen the printout started from. Rows 1 and 2 are not
      // compared.
      for (int row = 3; row <= 25; ++row) {
        EXPECT_EQ(TrimmedRow(run->Presented(), row), TrimmedRow(before, row)) << "row " << row;
      }
      // Exactly one note, for example "ClubdexM: Device fault in module CLUBDEXM: |cat >
      // /dev/null; exit 3: Exit status 3" for the pipe that exits with 3.
      EXPECT_EQ(run->ExitNotes(), std::vector<std::string>{Program().program + ": " + printer.message +
                                                           " in module " + Program().module + ": " +
                                                           printer.subjectAndReason});
    }
  }
}

// A printout that fails must not cost the program its normal end: it still quits with status 0,
// and the failure's line is kept.
TEST_P(ProgramShellTest, FailedPrintoutLeavesTheProgramToEndWellWithItsLine) {
  WriteRecords(1);
  run.emplace();
  // The destination is a command that does not exist, which gives "Device unavailable".
  SystemPrinterPort port(*run, PrinterDestination{"|clubdex-no-such-command", dir.Path()});
  options.printerPort = &port;
  for (const std::string& key : Program().printFrom) run->TypeKeys(key);
  for (const std::string& key : Program().printKeys) run->TypeKeys(key);
  // Two clock steps, as in the test above: past the print command's end and past the message's
  // tone.
  run->AdvanceClock(1);
  run->AdvanceClock(1);
  // The message, back to the menu where the printout came from elsewhere,
  // quit, the farewell.
  for (const char* key : {"x", "\x1b", "\x1b", "x"}) run->TypeKeys(key);
  Console console(*run);
  // Stays at -1 if the program ends in any other way than ProgramExited, and the check below then
  // fails.
  int status = -1;
  try {
    Program().run(console, options);
  } catch (const ProgramExited& exited) {
    status = exited.status;
  }
  EXPECT_EQ(status, 0);
  // Only the printer's failure leaves a note, even though the program went on to quit normally.
  ASSERT_EQ(run->ExitNotes().size(), 1u);
  // rfind with position 0 checks that the note starts with this text.
  EXPECT_EQ(run->ExitNotes().front().rfind(Program().program + ": Device unavailable in module ", 0), 0u);
}

// The three programs share the EveryProgram instantiation. Each test's name ends with the
// program's name.
INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramShellTest, ::testing::Values(kRoster, kComments, kStatistics),
                         [](const ::testing::TestParamInfo<ShellCase>& info) { return info.param.program; });
// The data manager runs the same tests under an instantiation of its own.
INSTANTIATE_TEST_SUITE_P(DataManager, ProgramShellTest, ::testing::Values(kDataManager),
                         [](const ::testing::TestParamInfo<ShellCase>& info) { return info.param.program; });

}  // namespace
}  // namespace clubdex
