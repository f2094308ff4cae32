// Backing up a team into a dated folder, and restoring a backup: copies
// proved byte for byte, a damaged copy found before anything changes, a
// restore that brings every file back, and a cut-short restore finished at
// the next start.
#include "TeamBackup.h"

#include <gtest/gtest.h>

#include <sstream>

#include "BackupManifest.h"
#include "BackupRestore.h"
#include "CommentsProgram.h"
#include "Digest.h"
#include "Failure.h"
#include "FileSetSwap.h"
#include "KeyedRecordFile.h"
#include "RosterFixture.h"
#include "RosterProgram.h"
#include "SuiteFiles.h"
#include "TeamFiles.h"
#include "WriteSafetySupport.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::WriteFileBytes;
using testing::writesafety::BackupDay;
using testing::writesafety::CommentBytes;
using testing::writesafety::DeletedLineOf;
using testing::writesafety::Files;
using testing::writesafety::Snapshot;

// Each test gets a fresh temporary root holding a team folder with the three data files and an
// empty stick folder that receives the backups.
class TeamBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(team());
    fs::create_directory(stick());
    // Two players of 211 bytes each make the 422-byte roster that the first test expects.
    WriteFileBytes(team() / kRosterDataFile, PlayerBytes("ADAMS", "2 Oak") + PlayerBytes("SMITH", "1 Main"));
    WriteFileBytes(team() / kCommentsDataFile, CommentBytes("ADAMS", "Good arm"));
    WriteFileBytes(team() / kDeletedFile, DeletedLineOf("EARLIER"));
  }

  fs::path team() const { return root.Path() / "team"; }
  fs::path stick() const { return root.Path() / "stick"; }

  // Clears err before each call, so a test reads only that call's message; the tests expect status
  // 0 for success and 1 for a refusal.
  int BackUp(std::string* said = nullptr) {
    std::ostringstream out;
    err.str("");
    const int status = BackUpTeam(team(), stick(), BackupDay(), out, err);
    if (said) *said = out.str();
    return status;
  }
  // Restores into the team folder; the files it replaces are kept as a new backup beside the one
  // restored, in the next free folder of that day.
  int Restore(const fs::path& backup) {
    std::ostringstream out;
    err.str("");
    return RestoreBackup(team(), backup, BackupDay(), out, err);
  }

  testing::TempDir root;
  std::ostringstream err;
};

TEST_F(TeamBackupTest, CopiesEveryFileByteForByteIntoAFolderOfTheDay) {
  std::string said;
  ASSERT_EQ(BackUp(&said), 0) << err.str();
  // BackupDay gives 2026-12-12, so the first backup of that day takes the bare dated folder name.
  const fs::path backup = stick() / "clubdex-2026-12-12";
  for (const char* name : {kRosterDataFile, kCommentsDataFile, kDeletedFile}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(backup / name), ReadFileBytes(team() / name));
  }
  // The 944 bytes are one comment record: a 25-octet name, a 9-octet date and 13 lines of 70
  // octets, as StoredRecords pads it.
  EXPECT_EQ(said, "Backed up into " + backup.string() + ": 2 players, 1 comment record\n"
                  "  ClubdexM.Dat, 422 bytes, read back and compared\n"
                  "  ClubdexC.Dat, 944 bytes, read back and compared\n"
                  "  DELETED.DTA, " + std::to_string(DeletedLineOf("EARLIER").size()) +
                  " bytes, read back and compared\n");
  // BACKUP.TXT is written into the folder too, with the time the backup was taken and one entry
  // per copied file.
  const std::optional<BackupManifest> manifest = ParseBackupManifest(ReadFileBytes(backup / kBackupManifestFile));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->taken, "2026-12-12 16:33:59");
  EXPECT_EQ(manifest->files.size(), 3u);
}

TEST_F(TeamBackupTest, ASecondBackupTheSameDayGetsAFolderOfItsOwn) {
  ASSERT_EQ(BackUp(), 0) << err.str();
  // Without DELETED.DTA, the second backup copies only the files that are present and still counts
  // as finished.
  fs::remove(team() / kDeletedFile);
  ASSERT_EQ(BackUp(), 0) << err.str();
  fs::create_directory(stick() / "clubdex-2026-12-12-3");  // left half made
  // The hand-made -3 folder is taken, so the third backup skips to -4 instead of reusing it.
  ASSERT_EQ(BackUp(), 0) << err.str();
  EXPECT_TRUE(fs::exists(stick() / "clubdex-2026-12-12-2" / kRosterDataFile));
  EXPECT_FALSE(fs::exists(stick() / "clubdex-2026-12-12-2" / kDeletedFile));
  EXPECT_TRUE(fs::exists(stick() / "clubdex-2026-12-12-4" / kBackupManifestFile));
  // Folders are listed in name order, and one without BACKUP.TXT shows as unfinished in place of
  // its counts.
  EXPECT_EQ(BackupListLines(BackupsIn(stick())),
            (std::vector<std::string>{
                "clubdex-2026-12-12    taken 2026-12-12 16:33:59   2 players, 1 comment record",
                "clubdex-2026-12-12-2  taken 2026-12-12 16:33:59   2 players, 1 comment record",
                "clubdex-2026-12-12-3  did not finish: no BACKUP.TXT",
                "clubdex-2026-12-12-4  taken 2026-12-12 16:33:59   2 players, 1 comment record",
            }));
}

TEST_F(TeamBackupTest, RestoreBringsEveryFileBackAndKeepsTheReplacedOnes) {
  ASSERT_EQ(BackUp(), 0) << err.str();
  const Files backedUp = Snapshot(team());
  // Every file changes and one is removed, so the restore must rewrite two files and bring the
  // third back.
  WriteFileBytes(team() / kRosterDataFile, PlayerBytes("JONES"));
  WriteFileBytes(team() / kCommentsDataFile, CommentBytes("JONES", "Tall"));
  fs::remove(team() / kDeletedFile);
  const Files changed = Snapshot(team());
  ASSERT_EQ(Restore(stick() / "clubdex-2026-12-12"), 0) << err.str();
  EXPECT_EQ(Snapshot(team()), backedUp);
  // The files it replaced, as a backup of their own.
  const fs::path kept = stick() / "clubdex-2026-12-12-2";
  EXPECT_EQ(ReadFileBytes(kept / kRosterDataFile), changed.at(kRosterDataFile));
  EXPECT_EQ(ReadFileBytes(kept / kCommentsDataFile), changed.at(kCommentsDataFile));
  // DELETED.DTA was absent when the restore began, so the kept backup holds no copy of it.
  EXPECT_FALSE(fs::exists(kept / kDeletedFile));
  // Restoring that one takes DELETED.DTA away again, as it was then.
  ASSERT_EQ(Restore(kept), 0) << err.str();
  EXPECT_EQ(Snapshot(team()), changed);
}

TEST_F(TeamBackupTest, ADamagedCopyIsFoundAndNothingChanges) {
  ASSERT_EQ(BackUp(), 0) << err.str();
  const fs::path backup = stick() / "clubdex-2026-12-12";
  std::string comments = ReadFileBytes(backup / kCommentsDataFile);
  // Flipping one bit at offset 500, inside the comment lines, leaves the size unchanged, so only
  // the content can tell this copy from the one BACKUP.TXT notes.
  comments[500] ^= 0x20;
  WriteFileBytes(backup / kCommentsDataFile, comments);
  WriteFileBytes(team() / kRosterDataFile, PlayerBytes("JONES"));
  const Files before = Snapshot(team());
  EXPECT_EQ(Restore(backup), 1);
  EXPECT_EQ(err.str(), (backup / kCommentsDataFile).string() +
                           ": Path/File access error: is not the copy BACKUP.TXT notes: the backup is damaged; "
                           "nothing was restored\n");
  // The damage is found before anything is touched: the team folder is unchanged and no folder of
  // replaced files was made.
  EXPECT_EQ(Snapshot(team()), before);
  EXPECT_FALSE(fs::exists(stick() / "clubdex-2026-12-12-2"));
  // A folder without its BACKUP.TXT is no backup to restore either.
  fs::remove(backup / kBackupManifestFile);
  // With the manifest gone, the folder is refused with a message of its own.
  EXPECT_EQ(Restore(backup), 1);
  EXPECT_NE(err.str().find("is not a backup Clubdex finished"), std::string::npos) << err.str();
  EXPECT_EQ(Snapshot(team()), before);
}

TEST_F(TeamBackupTest, NothingIsDoneWhileAProgramHoldsAFile) {
  ASSERT_EQ(BackUp(), 0) << err.str();
  // Each record file in turn is locked as its program would hold it, and both backup and restore
  // must then refuse.
  for (const RecordFileParams& params : {RosterFileParams(), CommentsFileParams()}) {
    SCOPED_TRACE(params.fileName);
    KeyedRecordFile held(team(), params);
    ASSERT_TRUE(held.Lock());
    const Files before = Snapshot(team());
    EXPECT_EQ(BackUp(), 1);
    EXPECT_EQ(err.str(), params.fileName + " is in use by another program\n");
    EXPECT_EQ(Restore(stick() / "clubdex-2026-12-12"), 1);
    EXPECT_EQ(Snapshot(team()), before);
  }
  // Neither refused backup left a folder behind, so only the first one remains.
  EXPECT_EQ(BackupsIn(stick()).size(), 1u);
}

// A USB stick keeps no owners or permissions: the backup goes onto it, and
// comes back from it, byte for byte all the same.
TEST_F(TeamBackupTest, BacksUpOntoAFatStickAndRestoresFromIt) {
  testing::writesafety::FatImage fat;
  // The test needs a mounted FAT image from the support code; where none can be made, the test is
  // skipped rather than failed.
  if (!fat.Mounted()) GTEST_SKIP() << fat.WhyNot();
  const Files backedUp = Snapshot(team());
  std::ostringstream out;
  ASSERT_EQ(BackUpTeam(team(), fat.Path(), BackupDay(), out, err), 0) << err.str();
  const fs::path backup = fat.Path() / "clubdex-2026-12-12";
  for (const char* name : {kRosterDataFile, kCommentsDataFile, kDeletedFile}) {
    EXPECT_EQ(ReadFileBytes(backup / name), backedUp.at(name)) << name;
  }
  WriteFileBytes(team() / kRosterDataFile, PlayerBytes("JONES"));
  ASSERT_EQ(RestoreBackup(team(), backup, BackupDay(), out, err), 0) << err.str();
  EXPECT_EQ(Snapshot(team()), backedUp);
  // The replaced roster is kept on the FAT image as well, beside the backup it was restored from.
  EXPECT_EQ(ReadFileBytes(fat.Path() / "clubdex-2026-12-12-2" / kRosterDataFile), PlayerBytes("JONES"));
}

// A restore killed after its journal took effect: the next start of either
// program finishes it, from the work files the journal speaks for.
TEST_F(TeamBackupTest, ACutShortSwapIsFinishedByTheNextStartOfEitherProgram) {
  for (const RecordFileParams& params : {RosterFileParams(), CommentsFileParams()}) {
    SCOPED_TRACE(params.fileName);
    // Builds by hand what a restore leaves once its journal is written: work files for the two
    // data files and a journal that names them.
    const TeamFiles files = TeamFilesOf(team());
    WriteFileBytes(SwapWorkPathFor(files.roster), PlayerBytes("NEWMAN"));
    WriteFileBytes(SwapWorkPathFor(files.comments), CommentBytes("NEWMAN", "Quick"));
    // Each entry pairs a file with the size and digest of its work file (211 and 944 bytes here);
    // the DELETED.DTA entry sets the flag the others leave false, and after recovery that file is
    // gone.
    const std::vector<SwapEntry> entries{
        {files.roster, false, 211, DigestOf(PlayerBytes("NEWMAN"))},
        {files.comments, false, 944, DigestOf(CommentBytes("NEWMAN", "Quick"))},
        {files.deleted, true},
    };
    WriteFileBytes(files.Journal(), SwapJournalText(entries));
    KeyedRecordFile records(team(), params);
    ASSERT_TRUE(records.Lock());
    records.RecoverInterruptedWrites();
    EXPECT_EQ(ReadFileBytes(files.roster), PlayerBytes("NEWMAN"));
    EXPECT_EQ(ReadFileBytes(files.comments), CommentBytes("NEWMAN", "Quick"));
    // Only the two data files remain: the journal, both work files and DELETED.DTA are gone.
    EXPECT_EQ(Snapshot(team()).size(), 2u);
    // Work files that no journal speaks for are what a restore left before
    // it took effect.
    WriteFileBytes(SwapWorkPathFor(files.roster), PlayerBytes("OTHER"));
    // A work file with no journal is cleared away and the roster keeps its bytes, so that stale
    // copy does not replace the data file.
    records.RecoverInterruptedWrites();
    EXPECT_EQ(ReadFileBytes(files.roster), PlayerBytes("NEWMAN"));
    EXPECT_EQ(Snapshot(team()).size(), 2u);
    // Rewrites the fixture's three files, so the next program's pass starts from the same team.
    SetUp();
  }
}

TEST_F(TeamBackupTest, AJournalNotOfThisProgramIsRefusedAndLeftAlone) {
  const TeamFiles files = TeamFilesOf(team());
  // The text begins like a journal, but the parser turns it down, so recovery must throw instead
  // of acting on any of its lines.
  const std::string planted = "Clubdex restore journal 1\nremove 12 /etc/passwd\nsum 0\n";
  WriteFileBytes(files.Journal(), planted);
  const Files before = Snapshot(team());
  KeyedRecordFile records(team(), RosterFileParams());
  ASSERT_TRUE(records.Lock());
  EXPECT_THROW(records.RecoverInterruptedWrites(), Failure);
  // After the throw the folder, journal included, stays exactly as it was.
  EXPECT_EQ(Snapshot(team()), before);
  EXPECT_EQ(ParseSwapJournal(planted), std::nullopt);
}

}  // namespace
}  // namespace clubdex
