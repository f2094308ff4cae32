// Which program a menu's hand-over starts: the suite's own, from the running
// program's folder, or one installed on PATH; never one lying in the data
// folder or in a folder others may write.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace clubdex::e2e {
namespace {

// Every name a menu hands over to.
const std::vector<std::string> kHandOverNames = {"ClubdexM", "ClubdexC", "ClubdexD", "ClubdexS",
                                                 "StatisticsModule"};

// A program that leaves NAME.ran beside itself when it runs.
void PlantProgram(const std::filesystem::path& path, const std::string& body = "") {
  WriteFileBytes(path, "#!/bin/sh\n: > \"$0.ran\"\n" + body);
  ::chmod(path.c_str(), 0755);
}

std::vector<std::string> ProgramsThatRan(const std::filesystem::path& folder) {
  std::vector<std::string> ran;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".ran") ran.push_back(entry.path().filename().string());
  }
  return ran;
}

TEST(HandOverE2E, ProgramsInTheDataFolderAreNeverStarted) {
  struct Case {
    const std::string& program;
    const char* menuTitle;
    const char* key;
    int row;  // where the outcome shows
    const char* shown;
    // The program started shows this title once its welcome is answered.
    const char* startedTitle = nullptr;
  };
  const char* roster = "C L U B D E X   M E N U";
  const char* comments = "M A N A G E R S  C O M M E N T S  M E N U";
  // The programs built beside them are started, never the ones planted.
  const char* kDataManagerTitle = "T E A M   D A T A   M A N A G E R";
  const char* kStatisticsTitle = "T E A M   S T A T I S T I C S";
  const Case cases[] = {
      {kClubdexM, roster, "7", 18, "There are no records in the ClubdexC.Dat  file"},
      {kClubdexM, roster, "c", 18, "There are no records in the ClubdexC.Dat  file"},
      {kClubdexM, roster, "5", 18, "There are no records in the ClubdexM.Dat file", kDataManagerTitle},
      {kClubdexM, roster, "6", 18, "Read 0 players and 0 comment records", kStatisticsTitle},
      {kClubdexC, comments, "4", 18, "There are no records in the ClubdexM.Dat file"},
      {kClubdexC, comments, "5", 18, "There are no records in the ClubdexM.Dat file", kDataManagerTitle},
      {kClubdexC, comments, "6", 18, "Read 0 players and 0 comment records", kStatisticsTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::filesystem::path(c.program).filename().string() + " key " + c.key);
    TempDir dir, emptyBin, sharedBin;
    for (const std::string& name : kHandOverNames) {
      PlantProgram(dir / name);
      PlantProgram(sharedBin / name);
    }
    ASSERT_EQ(::chmod(sharedBin.Path().c_str(), 0777), 0);
    // The empty entries and the relative ones all lead to the data folder, as
    // do its absolute names; anyone may write the shared folder; the one
    // folder left holds nothing.
    const std::string path = ":.:./:bin::" + dir.Path().string() + ":" + (dir / ".").string() + ":" +
                             sharedBin.Path().string() + ":" + emptyBin.Path().string() + ":";
    PtySession s(PtyOptions{.program = c.program, .workDir = dir.Path(), .env = {{"PATH", path}}});
    ASSERT_TRUE(ReachMenu(s, c.menuTitle));
    s.Send(c.key);
    ASSERT_TRUE(s.WaitForRow(c.row, c.shown));
    if (c.startedTitle) {
      ASSERT_TRUE(ReachMenu(s, c.startedTitle));
    }
    EXPECT_EQ(ProgramsThatRan(dir.Path()), std::vector<std::string>{});
    EXPECT_EQ(ProgramsThatRan(sharedBin.Path()), std::vector<std::string>{});
  }
}

// A statistics program installed on PATH is started, and the hand-over gives
// it the terminal: what it writes shows and its exit status is the session's.
TEST(HandOverE2E, ProgramInstalledOnPathIsStarted) {
  TempDir dir, bin, own;
  for (const std::string& name : kHandOverNames) PlantProgram(dir / name);
  PlantProgram(bin / "StatisticsModule", "echo STATISTICS RUNNING\nexit 3\n");
  PtySession s(PtyOptions{.program = RosterProgramAloneIn(own.Path()),
                          .workDir = dir.Path(),
                          .env = {{"PATH", bin.Path().string() + ":/usr/bin:/bin"}}});
  ASSERT_TRUE(ReachMenu(s, "C L U B D E X   M E N U"));
  s.Send("g");
  ASSERT_TRUE(s.WaitForText("STATISTICS RUNNING"));
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(3));
  EXPECT_EQ(ProgramsThatRan(bin.Path()), std::vector<std::string>{"StatisticsModule.ran"});
  EXPECT_EQ(ProgramsThatRan(dir.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace clubdex::e2e
