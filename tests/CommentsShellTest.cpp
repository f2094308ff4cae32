/*
 * Drives the whole comments program through a headless terminal in a fresh temporary folder. Each
 * test writes any data file or stub programs it needs, queues keys, and runs the program until it
 * stops. It stops by asking for a key that was never typed (ScriptExhausted), by handing over to
 * another program (ProgramHandedOver) or by exiting (ProgramExited). Assertions then read the
 * presented screen by row and column, or the history of presented screens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "CommentsProgram.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::MakeRecord;
using testing::RowSpan;
using testing::TempDir;
using testing::TrimmedRow;

// Runs the whole comments program headless in a temporary directory.
class CommentsShellTest : public ::testing::Test {
 protected:
  // Both the data folder and the only program folder are the temporary folder, so stubs installed
  // there are the only programs the menu can hand over to.
  CommentsShellTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
  }

  // Writes count records one after another, named PLAYER 0, PLAYER 1 and so on, so the program
  // starts with count comments on file.
  void WriteComments(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += MakeRecord("PLAYER " + std::to_string(i), 944);
    testing::WriteFileBytes(dir / "ClubdexC.Dat", bytes);
  }

  // The stub only has to exist and be executable; the hand-over tests catch it as an exception
  // with its path.
  void InstallStub(const std::string& name) {
    testing::WriteFileBytes(dir / name, "#!/bin/sh\n");
    ::chmod((dir / name).c_str(), 0755);
  }

  // Runs a fresh program with these keys until they run out.
  HeadlessTerminal& RunWithKeys(const std::vector<std::string>& keys) {
    // Emplacing destroys the previous run's terminal, so each call starts with a fresh screen and
    // key queue.
    run.emplace();
    for (const std::string& key : keys) run->TypeKeys(key);
    Console runConsole(*run);
    // Running out of keys is the expected way out here; EXPECT_THROW records a failure if the
    // program ends any other way.
    EXPECT_THROW(RunCommentsProgram(runConsole, options), ScriptExhausted);
    return *run;
  }

  TempDir dir;
  ProgramOptions options;
  std::optional<HeadlessTerminal> run;
};

// With no keys the program stops at the welcome's prompt, so the screen examined is the welcome,
// and the data file has already been created, empty.
TEST_F(CommentsShellTest, WelcomeInEmptyFolderCreatesFileAndNamesItWithItsBlank) {
  const ScreenModel& s = RunWithKeys({}).Presented();
  EXPECT_EQ(std::filesystem::file_size(dir / "ClubdexC.Dat"), 0u);
  EXPECT_EQ(s.At(8, 18).code, 219);
  EXPECT_EQ(s.At(9, 19).code, 176);
  EXPECT_EQ(s.At(10, 20).code, 201);
  EXPECT_EQ(RowSpan(s, 12, 31, 50), " Welcome to Clubdex ");
  // The two blanks after the file name are part of the expected output.
  EXPECT_EQ(TrimmedRow(s, 18),
            std::string(17, ' ') + "There are no records in the ClubdexC.Dat  file");
  EXPECT_EQ(TrimmedRow(s, 23), std::string(26, ' ') + "Press any key to continue...");
  EXPECT_FALSE(s.Cursor().visible);
}

TEST_F(CommentsShellTest, WelcomeReportsIndexedRecords) {
  WriteComments(3);
  // The count has a leading blank for its sign, as in the console's plain number form, hence " 3"
  // after the 11 spaces.
  EXPECT_EQ(TrimmedRow(RunWithKeys({}).Presented(), 18),
            std::string(11, ' ') + " 3 records in ClubdexC.Dat  have been sorted and indexed");
}

TEST_F(CommentsShellTest, MenuScreen) {
  WriteComments(7);
  // One blank key dismisses the welcome; the menu then waits for a choice, which is where the keys
  // run out.
  const ScreenModel& s = RunWithKeys({" "}).Presented();
  // One character longer than its panel: written without its outer blanks.
  EXPECT_EQ(RowSpan(s, 2, 18, 63), "\xBA M A N A G E R S  C O M M E N T S  M E N U  \xBA");
  // The date here and the time in the title bar come from the headless terminal's clock.
  EXPECT_EQ(RowSpan(s, 2, 6, 13), "12/12/26");
  EXPECT_EQ(RowSpan(s, 4, 16, 65), "There are 7 records in the Manager's comments file");
  EXPECT_EQ(RowSpan(s, 5, 15, 66), " Press a Selection (1 - 7 or <LETTER> of selection) ");
  EXPECT_EQ(RowSpan(s, 6, 30, 50), " Press <Esc> to quit ");
  const char* items[] = {
      "1 - <M>ake comments on a player ",
      "2 - <D>isplay and/or print manager's comments on a player ",
      "3 - <L>ist the manager's comments on all of the players",
      "4 - <R>eturn to the Player Data module ",
      "5 - <C>hain to Team Data Manager module",
      "6 - <G>o to Team Statistics Module",
      "7 - <Q>uit and return to Operating System ",
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(items[i]);
    // Each item starts at column 20 and ends at column 19 plus its length, so trailing blanks in
    // an item are compared too.
    EXPECT_EQ(RowSpan(s, 8 + i, 20, 19 + static_cast<int>(std::string(items[i]).size())), items[i]);
  }
  // No message rows are shown until a key that is no menu item is pressed.
  EXPECT_EQ(TrimmedRow(s, 21), "");
  EXPECT_EQ(TrimmedRow(s, 23), "");
}

// The menu's title is 45 characters, one more than its panel, and its
// functions' titles differ in length: the bar must hold only the menu title.
TEST_F(CommentsShellTest, MenuTitleBarIsWholeAfterEveryMenuItem) {
  WriteComments(3);
  // Worked widths: each clock panel is 18 characters (a bar, 4 blanks, 8 characters, 4 blanks, a
  // bar), and 1 + 41 + 2 fill the 44-character middle, so the bar spans 18 + 44 + 18 = 80 columns.
  const std::string titleBar = "\xBA    12/12/26    \xBA" + std::string(1, ' ') +
                               "M A N A G E R S  C O M M E N T S  M E N U" + std::string(2, ' ') +
                               "\xBA    10:00:00    \xBA";
  for (std::string item : {"1", "2", "3"}) {
    SCOPED_TRACE(item);
    // Each function is entered and left with Esc before the keys run out, so the row read is the
    // bar after the function has drawn its own title.
    const HeadlessTerminal& shown = RunWithKeys({" ", item, std::string(kEscKey)});
    EXPECT_EQ(shown.Presented().RowText(2), titleBar);
  }
}

TEST_F(CommentsShellTest, KeysThatAreNoMenuItemGetTheMessage) {
  // Digits past 7, letters with no item, and function and arrow keys all take the same path to the
  // message.
  for (std::string key :
       {std::string("8"), std::string("x"), std::string(kF1Key), std::string(kUpKey)}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    const ScreenModel& s = RunWithKeys({" ", key}).Presented();
    EXPECT_EQ(RowSpan(s, 22, 22, 58), "Press 1 - 8  or <LETTER> of selection");
    EXPECT_EQ(RowSpan(s, 23, 27, 53), " Press any key to continue ");
  }
}

TEST_F(CommentsShellTest, HandOverStartsInstalledProgramInEitherCase) {
  for (const char* program : {"ClubdexM", "ClubdexD", "ClubdexS"}) InstallStub(program);
  struct Case {
    std::string key;
    std::string program;
  };
  // The digit and the lowercase letter of each item must name the same program.
  for (const Case& c : {Case{"4", "ClubdexM"}, Case{"r", "ClubdexM"}, Case{"5", "ClubdexD"},
                        Case{"c", "ClubdexD"}, Case{"6", "ClubdexS"}, Case{"g", "ClubdexS"}}) {
    SCOPED_TRACE(c.key);
    // A terminal of its own per case, because here the run must end in a hand-over, not in running
    // out of keys.
    HeadlessTerminal terminal;
    Console console(terminal);
    terminal.TypeKeys(" ");
    terminal.TypeKeys(c.key);
    try {
      RunCommentsProgram(console, options);
      ADD_FAILURE() << "no hand-over";
    } catch (const ProgramHandedOver& handOver) {
      // The hand-over names the stub's full path in the program folder.
      EXPECT_EQ(handOver.path, (dir / c.program).string());
    }
  }
}

// Without a stub, choosing 4 reports the program as missing instead of handing over.
TEST_F(CommentsShellTest, MissingProgramIsNotInstalled) {
  const ScreenModel& s = RunWithKeys({" ", "4"}).Presented();
  EXPECT_EQ(RowSpan(s, 22, 28, 52), "ClubdexM is not installed");
}

TEST_F(CommentsShellTest, FailureReportNamesTheModule) {
  InstallStub("ClubdexM");
  HeadlessTerminal terminal;
  Console console(terminal);
  // Makes the terminal's start of the installed stub fail with EACCES, which the program reports
  // on its failure screen.
  terminal.FailExecWith(EACCES);
  terminal.TypeKeys(" ");
  terminal.TypeKeys("4");
  EXPECT_THROW(RunCommentsProgram(console, options), ScriptExhausted);
  std::string screen;
  // All 25 rows are joined so the texts can be found wherever they land; what follows "at address"
  // is left unchecked.
  for (int row = 1; row <= 25; ++row) screen += terminal.Presented().RowText(row) + "\n";
  EXPECT_NE(screen.find("Path/File access error in module CLUBDEXC at address "), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
}

TEST_F(CommentsShellTest, QuitShowsFarewellForFiveSecondsThenBlankScreen) {
  // Q, 7 and Esc all quit with status 0.
  for (std::string key : {"q", "7", "\x1b"}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    HeadlessTerminal terminal;
    Console console(terminal);
    terminal.TypeKeys(" ");
    terminal.TypeKeys(key);
    try {
      RunCommentsProgram(console, options);
      ADD_FAILURE() << "program did not end";
    } catch (const ProgramExited& exited) {
      EXPECT_EQ(exited.status, 0);
    }
    // The farewell's five seconds are measured on the terminal's own clock, within 0.6 s.
    EXPECT_NEAR(terminal.MonotonicSeconds(), 5.0, 0.6);
    bool farewellShown = false;
    // The farewell is looked for in the history because the final screen is cleared.
    for (const ScreenModel& screen : terminal.PresentedHistory()) {
      farewellShown |= RowSpan(screen, 12, 26, 54) == " Thank you for using Clubdex " &&
                       screen.At(10, 20).code == 201 && screen.At(8, 18).code == 219;
    }
    EXPECT_TRUE(farewellShown);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(TrimmedRow(terminal.Presented(), row), "");
    EXPECT_EQ(terminal.Presented().Cursor().row, 1);
    EXPECT_EQ(terminal.Presented().Cursor().column, 1);
  }
}

}  // namespace
}  // namespace clubdex
