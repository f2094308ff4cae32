// A data folder someone else prepared, with symbolic links where the
// programs write: no write follows them out of the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace clubdex::e2e {
namespace {

namespace fs = std::filesystem;

// Builds one fixed-width record: the name padded with blanks to 210 characters, then the mark, 211
// bytes in all. For example, Player("ADAMS", '*') is ADAMS, 205 blanks, then '*'. The purged case
// expects only SMITH to be left, so the marked record is the one a purge drops.
std::string Player(const std::string& name, char mark = ' ') {
  std::string record = name;
  record.resize(210, ' ');
  return record + mark;
}

// The bytes of the file outside the data folder; every case checks they are still exactly these
// after the purge.
const std::string kOutside = "export PATH=/home/manager/bin:$PATH\n";

// A folder beside an outside file that a planted link in it points at.
struct PlantedFolder {
  // The program runs in root/team, and the outside file sits at root/bashrc, beside team rather
  // than in it, so any link planted in team points out of the data folder. team and outside are
  // built from root in their initializers, so root must stay declared before them.
  PlantedFolder() {
    fs::create_directory(root.Path() / "team");
    WriteFileBytes(outside, kOutside);
    WriteFileBytes(team / "ClubdexM.Dat", Player("SMITH") + Player("ADAMS", '*'));
  }
  TempDir root;
  fs::path team = root.Path() / "team";
  fs::path outside = root.Path() / "bashrc";
};

TEST(PlantedLinksE2E, APurgeWritesThroughNoLinkItDidNotMake) {
  struct Case {
    const char* link;
    // What the screen shows once the purge is asked for.
    const char* shown;
    bool purged;
  };
  // One case per file name the purge writes. A link at CdxFILT.DAT does not stop the purge, which
  // leaves one record and removes the link. A link at CdxBOOK.BAK or at DELETED.DTA makes the
  // purge refuse, so the data file and the link are left as they were.
  const Case cases[] = {
      {"CdxFILT.DAT", "now contains 1 records", true},
      {"CdxBOOK.BAK", "File already exists in module CLUBDEXM", false},
      {"DELETED.DTA", "DELETED.DTA is a symbolic link; rename it, then purge", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.link);
    PlantedFolder folder;
    // The link carries the very name the purge writes, and it points at the outside file.
    fs::create_symlink(folder.outside, folder.team / test.link);
    PtySession s(PtyOptions{.program = kClubdexM, .workDir = folder.team});
    ASSERT_TRUE(ReachMenu(s, "C L U B D E X   M E N U"));
    s.Send("4");
    ASSERT_TRUE(s.WaitForRow(8, "W A R N I N G"));
    s.Send(Keys::Enter);
    ASSERT_TRUE(s.WaitForText(test.shown));
    EXPECT_EQ(ReadFileBytes(folder.outside), kOutside);
    EXPECT_EQ(ReadFileBytes(folder.team / "ClubdexM.Dat"),
              test.purged ? Player("SMITH") : Player("SMITH") + Player("ADAMS", '*'));
    if (!test.purged) {
      EXPECT_TRUE(fs::is_symlink(folder.team / test.link));
      continue;
    }
    // symlink_status looks at the link itself rather than its target, which still exists, so this
    // proves that not even a dangling link is left.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.team / test.link)));
  }
}

// After the refusal is answered, the program exits with status 1. The same text, prefixed with the
// program's name and followed by the link's full path, is written to standard error, which shares
// the terminal and so shows in Raw().
TEST(PlantedLinksE2E, ARefusedDeletedFileSaysWhatToDoOnStandardError) {
  PlantedFolder folder;
  fs::create_symlink(folder.outside, folder.team / "DELETED.DTA");
  PtySession s(PtyOptions{.program = kClubdexM, .workDir = folder.team});
  ASSERT_TRUE(ReachMenu(s, "C L U B D E X   M E N U"));
  s.Send("4");
  ASSERT_TRUE(s.WaitForRow(8, "W A R N I N G"));
  s.Send(Keys::Enter);
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(s, "DELETED.DTA is a symbolic link; rename it, then purge"));
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(1));
  EXPECT_NE(s.Raw().find("ClubdexM: DELETED.DTA is a symbolic link; rename it, then purge: " +
                         (folder.team / "DELETED.DTA").string() + "\r\n"),
            std::string::npos);
}

// For each program, a lock file planted as a link to a path that does not exist makes the program
// report an access error at start-up and exit with 1.
TEST(PlantedLinksE2E, ALockLinkedToAMissingPathCreatesNothingThere) {
  struct Case {
    std::string program;
    const char* lock;
  };
  for (const Case& test : {Case{kClubdexM, "ClubdexM.Dat.lock"}, Case{kClubdexC, "ClubdexC.Dat.lock"}}) {
    SCOPED_TRACE(test.lock);
    PlantedFolder folder;
    const fs::path missing = folder.root.Path() / "made-by-the-lock";
    fs::create_symlink(missing, folder.team / test.lock);
    PtySession s(PtyOptions{.program = test.program, .workDir = folder.team});
    ASSERT_TRUE(s.WaitForText("Path/File access error"));
    ASSERT_TRUE(s.WaitForText("Hit any key to return to system"));
    s.PumpFor(std::chrono::milliseconds(700));  // keys before the report's delay are thrown away
    s.Send(" ");
    EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(1));
    // symlink_status is used so that a link created at the missing path would also count.
    EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
  }
}

}  // namespace
}  // namespace clubdex::e2e
