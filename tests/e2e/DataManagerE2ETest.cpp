// The data manager as the built programs reach it: from the roster's menu,
// handing over to the roster and the comments, and its command-line modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuiltPrograms.h"
#include "PtySession.h"

namespace clubdex::e2e {
namespace {

constexpr std::string_view kRosterTitle = "C L U B D E X   M E N U";
constexpr std::string_view kCommentsTitle = "M A N A G E R S  C O M M E N T S  M E N U";
constexpr std::string_view kDataManagerTitle = "T E A M   D A T A   M A N A G E R";

// From a program's welcome screen to its menu.
testing::AssertionResult AnswerWelcome(PtySession& s, std::string_view title) {
  if (auto welcome = s.WaitForRow(23, "Press any key to continue..."); !welcome) return welcome;
  s.Send(" ");
  return s.WaitForRow(2, title);
}

// Sends "5" at the roster menu to reach the data manager, "6" there to get back to the roster, "t"
// at the roster to return, "m" to go on to the comments, "5" there to come back again, and "q" to
// quit, checking each welcome screen and menu on the way.
TEST(DataManagerE2E, TheRostersItemFiveStartsItAndItHandsOverToBothPrograms) {
  TempDir dir;
  PtySession s(PtyOptions{.program = kClubdexM, .workDir = dir.Path()});
  ASSERT_TRUE(AnswerWelcome(s, kRosterTitle));
  s.Send("5");
  ASSERT_TRUE(AnswerWelcome(s, kDataManagerTitle));
  // The title on row 2 can be drawn before the rest of the menu, so the screen is settled before
  // row 8 is read.
  ASSERT_TRUE(s.Settle());
  EXPECT_NE(s.Row(8).find("1 - <C>ontacts for a phone (vCard file)"), std::string::npos) << s.ScreenText();
  s.Send("6");
  ASSERT_TRUE(AnswerWelcome(s, kRosterTitle));
  s.Send("t");
  ASSERT_TRUE(AnswerWelcome(s, kDataManagerTitle));
  s.Send("m");
  ASSERT_TRUE(AnswerWelcome(s, kCommentsTitle));
  s.Send("5");
  ASSERT_TRUE(AnswerWelcome(s, kDataManagerTitle));
  s.Send("q");
  EXPECT_EQ(s.WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));
}

// A command's output and exit status, run in a terminal of its own.
struct CommandRun {
  std::string screen;
  ExitStatus status;
};

// Nothing is typed into the command's terminal. The screen is read only after the command has
// exited, so it holds everything the command printed.
CommandRun RunCommand(const std::filesystem::path& folder, std::vector<std::string> args) {
  PtySession s(PtyOptions{.program = kClubdexD, .args = std::move(args), .workDir = folder});
  CommandRun run;
  run.status = s.WaitForExit();
  run.screen = s.ScreenText();
  return run;
}

TEST(DataManagerE2E, BacksUpAndRestoresFromTheCommandLine) {
  TempDir dir;
  const std::filesystem::path team = dir.Path() / "team", stick = dir.Path() / "stick";
  std::filesystem::create_directories(team);
  std::filesystem::create_directories(stick);
  // One roster record of 211 bytes: five letters and 206 blanks.
  const std::string roster = std::string("ADAMS") + std::string(206, ' ');
  WriteFileBytes(team / "ClubdexM.Dat", roster);

  CommandRun backup = RunCommand(team, {"--backup", stick.string()});
  EXPECT_EQ(backup.status, ExitStatus::Exited(0)) << backup.screen;
  EXPECT_NE(backup.screen.find(": 1 player, 0 comment"), std::string::npos) << backup.screen;
  std::filesystem::path made;
  // The stick folder starts empty, so the entry kept here is the backup just made; if no entry
  // turns up, `made` stays empty and the assertion below fails.
  for (const auto& entry : std::filesystem::directory_iterator(stick)) made = entry.path();
  ASSERT_FALSE(made.empty());

  // With the data file emptied, the player can only come back through the restore.
  WriteFileBytes(team / "ClubdexM.Dat", "");
  CommandRun restore = RunCommand(team, {"--restore-backup", made.string()});
  EXPECT_EQ(restore.status, ExitStatus::Exited(0)) << restore.screen;
  EXPECT_EQ(ReadFileBytes(team / "ClubdexM.Dat"), roster);

  // A folder that does not exist is a failure, exit 1, while `--backup` with no folder at all is a
  // usage error, exit 2.
  const CommandRun missing = RunCommand(team, {"--backup", (dir.Path() / "no such stick").string()});
  EXPECT_EQ(missing.status, ExitStatus::Exited(1)) << missing.screen;
  const CommandRun misused = RunCommand(team, {"--backup"});
  EXPECT_EQ(misused.status, ExitStatus::Exited(2)) << misused.screen;
  EXPECT_NE(misused.screen.find("ClubdexD: option '--backup' needs a folder; type ClubdexD --backup DIR"),
            std::string::npos)
      << misused.screen;
}

}  // namespace
}  // namespace clubdex::e2e
