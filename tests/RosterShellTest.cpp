/*
 * Runs the whole roster program through RunRosterProgram on a HeadlessTerminal in a temporary
 * directory, with typed keys queued as a script. A run ends only by exception: ScriptExhausted
 * when the queued keys run out, ProgramHandedOver when a menu item starts a program found in
 * programDirectories, or ProgramExited on quit. Each test then reads the last presented screen, or
 * the presented history, to see what the user saw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>

#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "RosterProgram.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::MakeRecord;
using testing::RowSpan;
using testing::TempDir;
using testing::TrimmedRow;

// Runs the whole roster program headless in a temporary directory.
class RosterShellTest : public ::testing::Test {
 protected:
  // Both directories point at the temporary folder, so stubs installed there count as installed
  // programs.
  RosterShellTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
  }

  void WritePlayers(int count) {
    std::string bytes;
    // Each record gets a distinct name; the tests rely only on how many there are.
    for (int i = 0; i < count; ++i) bytes += MakeRecord("PLAYER " + std::to_string(i), 211);
    testing::WriteFileBytes(dir / "ClubdexM.Dat", bytes);
  }

  // A shell script with mode 0755 is enough to count as an installed, startable program.
  void InstallStub(const std::string& name) {
    testing::WriteFileBytes(dir / name, "#!/bin/sh\n");
    ::chmod((dir / name).c_str(), 0755);
  }

  // Runs until the script runs out; the screen is what the user saw last.
  void RunUntilScriptEnds() {
    EXPECT_THROW(RunRosterProgram(console, options), ScriptExhausted);
  }

  const ScreenModel& Shown() const { return terminal.Presented(); }

  TempDir dir;
  ProgramOptions options;
  HeadlessTerminal terminal;
  Console console{terminal};
};

// With no data file, the program creates an empty one. The welcome text sits inside the triple
// frame: full block at 8,18 and double-box corner at 10,20. The cursor is left hidden.
TEST_F(RosterShellTest, WelcomeScreenInEmptyFolderCreatesEmptyFile) {
  RunUntilScriptEnds();
  EXPECT_EQ(std::filesystem::file_size(dir / "ClubdexM.Dat"), 0u);
  EXPECT_EQ(Shown().At(8, 18).code, 219);
  EXPECT_EQ(Shown().At(10, 20).code, 201);
  EXPECT_EQ(RowSpan(Shown(), 12, 31, 50), " Welcome to Clubdex ");
  std::string noRecords = "There are no records in the ClubdexM.Dat file";
  EXPECT_EQ(RowSpan(Shown(), 18, 18, 62), noRecords);
  EXPECT_EQ(TrimmedRow(Shown(), 23), std::string(26, ' ') + "Press any key to continue...");
  EXPECT_FALSE(Shown().Cursor().visible);
}

TEST_F(RosterShellTest, WelcomeScreenReportsIndexedRecords) {
  WritePlayers(12);
  RunUntilScriptEnds();
  EXPECT_EQ(TrimmedRow(Shown(), 18),
            std::string(11, ' ') + " 12 records in ClubdexM.Dat have been sorted and indexed");
}

// The space passes the welcome screen. The date and time checked on row 2 are those of the
// headless clock, since nothing here sets it. Rows 21 and 23 must hold no leftover prompt.
TEST_F(RosterShellTest, MenuScreen) {
  WritePlayers(3);
  terminal.TypeKeys(" ");
  RunUntilScriptEnds();
  const ScreenModel& s = Shown();
  EXPECT_EQ(RowSpan(s, 2, 27, 53), "  C L U B D E X   M E N U  ");
  EXPECT_EQ(RowSpan(s, 2, 6, 13), "12/12/26");
  EXPECT_EQ(RowSpan(s, 2, 68, 75), "10:00:00");
  EXPECT_NE(TrimmedRow(s, 4).find("There are 3 records in the ClubdexM.Dat file"), std::string::npos);
  EXPECT_EQ(RowSpan(s, 8, 20, 50), "1 - <A>dd Players to YOUR Team ");
  EXPECT_EQ(RowSpan(s, 15, 20, 50), "8 - <Q>uit to operating system.");
  EXPECT_EQ(TrimmedRow(s, 21), "");
  EXPECT_EQ(TrimmedRow(s, 23), "");
}

// The menu's title is shorter than those of its functions: none of their
// letters may stay beside it.
TEST_F(RosterShellTest, MenuTitleBarIsWholeAfterEveryMenuItem) {
  WritePlayers(3);
  // This is the whole of row 2 with the menu title: the date panel, the 44-column title panel with
  // 8 blanks before the title and 9 after, and the time panel.
  const std::string titleBar = "\xBA    12/12/26    \xBA" + std::string(8, ' ') +
                               "  C L U B D E X   M E N U  " + std::string(9, ' ') +
                               "\xBA    10:00:00    \xBA";
  // Each of items 1 to 4 draws a longer title, and Esc returns to the menu. Row 2 must then match
  // titleBar exactly, so every cell of the longer title has been overwritten.
  for (std::string item : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(item);
    HeadlessTerminal run;
    Console runConsole(run);
    for (std::string key : {std::string(" "), item, std::string(kEscKey)}) run.TypeKeys(key);
    EXPECT_THROW(RunRosterProgram(runConsole, options), ScriptExhausted);
    EXPECT_EQ(run.Presented().RowText(2), titleBar);
  }
}

// This runs on an empty file. Each wrong key, whether a function key, an arrow, an unused digit or
// an unused letter, must leave the same message on row 22 while its key wait ends the script.
TEST_F(RosterShellTest, WrongKeysGiveFramedMessageWithoutRedraw) {
  for (std::string key : {std::string(kF1Key), std::string(kUpKey), std::string("9"), std::string("x")}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    HeadlessTerminal run;
    Console runConsole(run);
    run.TypeKeys(" ");
    run.TypeKeys(key);
    EXPECT_THROW(RunRosterProgram(runConsole, options), ScriptExhausted);
    EXPECT_EQ(RowSpan(run.Presented(), 22, 22, 58), "Press 1 - 8  or <LETTER> of selection");
  }
}

// A wrong key held down at the menu: the first gets the message, the others
// come while its tone sounds and are dropped. Once the key is let go, one key
// answers the message and the menu takes the next at once.
TEST_F(RosterShellTest, HeldWrongKeyCostsOneMessage) {
  // The 200 "9" keys arrive with no clock movement, so all but the first fall inside the message's
  // tone and are dropped. After the clock moves, " " answers the message and "3" picks the
  // listing. That yields exactly one tone in under two seconds.
  WritePlayers(3);
  terminal.TypeKeys(" ");
  for (int i = 0; i < 200; ++i) terminal.TypeKeys("9");
  terminal.AdvanceClock(1);  // the key is let go
  terminal.TypeKeys(" ");
  terminal.TypeKeys("3");
  RunUntilScriptEnds();
  EXPECT_NE(TrimmedRow(Shown(), 4).find("Press <Enter> to print a list of all Records"),
            std::string::npos)
      << TrimmedRow(Shown(), 4);
  EXPECT_EQ(terminal.Sounds().size(), 1u);
  EXPECT_LT(terminal.MonotonicSeconds(), 2.0);
}

// The letters and digits map to the same programs, and "G" checks an upper-case letter.
TEST_F(RosterShellTest, HandOverStartsInstalledProgramInEitherCase) {
  InstallStub("ClubdexC");
  InstallStub("ClubdexD");
  InstallStub("StatisticsModule");
  struct Case {
    std::string key;
    std::string program;
  };
  for (const Case& c : {Case{"c", "ClubdexC"}, Case{"7", "ClubdexC"}, Case{"t", "ClubdexD"},
                        Case{"5", "ClubdexD"}, Case{"G", "StatisticsModule"}}) {
    SCOPED_TRACE(c.key);
    HeadlessTerminal run;
    Console runConsole(run);
    run.TypeKeys(" ");
    run.TypeKeys(c.key);
    try {
      RunRosterProgram(runConsole, options);
      ADD_FAILURE() << "no hand-over";
    } catch (const ProgramHandedOver& handOver) {
      EXPECT_EQ(handOver.path, (dir / c.program).string());
    }
  }
}

// ClubdexD is absent when "5" is pressed. ClubdexC is installed only after the message, and "7"
// still hands over to it, so presence is checked at each choice.
TEST_F(RosterShellTest, MissingProgramIsNotInstalledAndMenuWaitsAgain) {
  terminal.TypeKeys(" ");
  terminal.TypeKeys("5");
  terminal.AdvanceClock(1);  // past the message's tone
  terminal.TypeKeys("x");  // answers the message
  InstallStub("ClubdexC");
  terminal.TypeKeys("7");
  try {
    RunRosterProgram(console, options);
    ADD_FAILURE() << "no hand-over";
  } catch (const ProgramHandedOver& handOver) {
    EXPECT_EQ(handOver.path, (dir / "ClubdexC").string());
  }
  EXPECT_EQ(terminal.Sounds().size(), 1u);  // the message's tone only
}

// Each case uses its own folder. A file without execute permission, or a folder, under the
// program's name must count as not installed.
TEST_F(RosterShellTest, FileThatCannotBeStartedIsNotInstalledAndMenuGoesOn) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"not executable", [](const std::filesystem::path& p) { testing::WriteFileBytes(p, "#!/bin/sh\n"); }},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    c.make(caseDir / "ClubdexD");
    ProgramOptions caseOptions;
    caseOptions.dataDirectory = caseDir.Path();
    caseOptions.programDirectories = {caseDir.Path()};
    HeadlessTerminal run;
    run.TypeKeys(" ");
    run.TypeKeys("5");
    Console runConsole(run);
    // The message waits for its key: the program did not end.
    EXPECT_THROW(RunRosterProgram(runConsole, caseOptions), ScriptExhausted);
    EXPECT_NE(TrimmedRow(run.Presented(), 22).find("ClubdexD is not installed"), std::string::npos)
        << TrimmedRow(run.Presented(), 22);
  }
}

// Item 6 with no StatisticsModule installed gives the framed message. Its box starts at column 10,
// hence the nine leading blanks cut off by substr(9).
TEST_F(RosterShellTest, NotInstalledMessageText) {
  terminal.TypeKeys(" ");
  terminal.TypeKeys("6");
  RunUntilScriptEnds();
  EXPECT_EQ(TrimmedRow(Shown(), 22).substr(9), "\xB3" + std::string(13, ' ') +
                                                   "StatisticsModule is not installed" +
                                                   std::string(14, ' ') + "\xB3");
}

// "q", "8" and Esc all quit with status 0 after about five seconds. The 4.4 to 5.6 window allows
// for clock granularity. The screen is left blank with the cursor at 1,1.
TEST_F(RosterShellTest, QuitShowsFarewellForFiveSecondsThenBlankScreen) {
  for (std::string key : {"q", "8", "\x1b"}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    HeadlessTerminal run;
    Console runConsole(run);
    run.TypeKeys(" ");
    run.TypeKeys(key);
    try {
      RunRosterProgram(runConsole, options);
      ADD_FAILURE() << "program did not end";
    } catch (const ProgramExited& exited) {
      EXPECT_EQ(exited.status, 0);
    }
    double elapsed = run.MonotonicSeconds();
    EXPECT_GE(elapsed, 4.4);
    EXPECT_LE(elapsed, 5.6);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(TrimmedRow(run.Presented(), row), "");
    EXPECT_EQ(run.Presented().Cursor().row, 1);
    EXPECT_EQ(run.Presented().Cursor().column, 1);
  }
}

// A key already waiting ends the farewell pause at once, well under half a second.
TEST_F(RosterShellTest, AnyKeyEndsTheFarewellAtOnce) {
  terminal.TypeKeys(" ");
  terminal.TypeKeys("q");
  terminal.TypeKeys("x");
  try {
    RunRosterProgram(console, options);
    ADD_FAILURE() << "program did not end";
  } catch (const ProgramExited& exited) {
    EXPECT_EQ(exited.status, 0);
  }
  EXPECT_LT(terminal.MonotonicSeconds(), 0.5);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(TrimmedRow(terminal.Presented(), row), "");
}

// The loop keeps the last presented screen that shows the farewell line. That screen must show the
// triple frame (full block, light shade, double corner) and no menu banner on row 2.
TEST_F(RosterShellTest, FarewellFrameIsShownDuringThePause) {
  terminal.TypeKeys(" ");
  terminal.TypeKeys("Q");
  EXPECT_THROW(RunRosterProgram(console, options), ProgramExited);
  const ScreenModel* farewell = nullptr;
  for (const ScreenModel& screen : terminal.PresentedHistory()) {
    if (RowSpan(screen, 12, 26, 54) == " Thank you for using Clubdex ") farewell = &screen;
  }
  ASSERT_NE(farewell, nullptr);
  EXPECT_EQ(farewell->At(8, 18).code, 219);
  EXPECT_EQ(farewell->At(9, 19).code, 176);
  EXPECT_EQ(farewell->At(10, 20).code, 201);
  EXPECT_EQ(TrimmedRow(*farewell, 2), "");  // the menu is gone
}

}  // namespace
}  // namespace clubdex
