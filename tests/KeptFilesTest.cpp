// The files the programs keep, whatever else is in the folder: a roster
// shared by two folders through links, a purge cut short in either, a
// journal, FIFO or link planted by someone else, a disk that hands back
// other bytes than it was given. Every player stays in exactly one place,
// and no command waits for ever.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ExchangeCommands.h"
#include "FaultInjectingFileIo.h"
#include "FileSupport.h"
#include "PlayerExchange.h"
#include "PlayerRecord.h"
#include "PurgeJournal.h"
#include "RosterFixture.h"
#include "SuiteFiles.h"
#include "WriteSafetySupport.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testing::FaultInjectingFileIo;
using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::WriteFileBytes;
using namespace testing::writesafety;

// How many times each name stands in a roster file and in DELETED.DTA files.
std::map<std::string, int> Places(const fs::path& roster, const std::vector<fs::path>& deletedFiles) {
  std::map<std::string, int> places;
  const std::string bytes = fs::exists(roster) ? ReadFileBytes(roster) : "";
  for (std::size_t at = 0; at + kPlayerRecordLength <= bytes.size(); at += kPlayerRecordLength) {
    ++places[std::string(TrimTrailingBlanks(std::string_view(bytes).substr(at, kKeyLength)))];
  }
  for (const fs::path& deleted : deletedFiles) {
    if (!fs::exists(deleted)) continue;
    const std::string lines = ReadFileBytes(deleted);
    std::size_t start = 0;
    while (start < lines.size()) {
      const std::size_t end = lines.find("\r\n", start);
      const std::string line = lines.substr(start, end - start);
      ++places[line.substr(1, line.find('"', 1) - 1)];
      if (end == std::string::npos) break;
      start = end + 2;
    }
  }
  return places;
}

// The call number of the first call of the clean run matching call and
// ending in the file name.
int StepOf(const std::vector<std::string>& log, const std::string& call, const std::string& endsWith) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].starts_with(call + " ") && log[i].ends_with(endsWith)) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no " << call << " of " << endsWith;
  return 0;
}

// Two team folders that name one roster in a third through relative links.
class SharedRosterTest : public ::testing::Test {
 protected:
  SharedRosterTest() {
    for (const char* folder : {"a", "b", "shared"}) fs::create_directory(root.Path() / folder);
    for (const char* folder : {"a", "b"}) {
      fs::create_symlink("../shared/ClubdexM.Dat", root.Path() / folder / kRosterDataFile);
    }
  }
  fs::path A() const { return root.Path() / "a"; }
  fs::path B() const { return root.Path() / "b"; }
  fs::path Roster() const { return root.Path() / "shared" / kRosterDataFile; }
  std::map<std::string, int> PlacesNow() const {
    return Places(Roster(), {A() / kDeletedFile, B() / kDeletedFile});
  }

  // Runs command in folder, killed just before the call at step of what a
  // clean run of it on a copy of everything makes.
  void KillAt(const fs::path& folder, const FolderCommand& command, const std::string& call,
              const std::string& endsWith, int after = 0) {
    ScratchFolder copy;
    fs::copy(root.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    FaultInjectingFileIo counting;
    command(copy.Path() / folder.filename(), counting);
    const int step = StepOf(counting.Log(), call, endsWith) + after;
    ASSERT_TRUE(KilledInChild([&] {
      FaultInjectingFileIo io;
      io.KillAt(step);
      command(folder, io);
    })) << "not killed at " << call << " " << endsWith;
  }

  ScratchFolder root;
};

TEST_F(SharedRosterTest, PurgeKilledAfterItsSwapThenTheOtherFoldersPurgeKilledAtItsRename) {
  WriteFileBytes(Roster(), PlayerBytes("ALPHA", "", '*') + PlayerBytes("BRAVO") + PlayerBytes("CHARLIE", "", '*') +
                               PlayerBytes("DELTA"));
  KillAt(A(), PurgeAsTheProgramDoes, "unlink", kPurgeBackupFile);
  EXPECT_TRUE(fs::exists(root.Path() / "shared" / kPurgeJournalFile));
  // Folder b marks DELTA and purges; the swap is cut short.
  {
    std::string roster = ReadFileBytes(Roster());
    ASSERT_EQ(roster.size(), 2 * kPlayerRecordLength);
  }
  InRosterProgram(B(), FileIo::System(), [](RosterState& state, HeadlessTerminal&) {
    PlayerBuffer delta;
    const int position = state.records.FindByName("DELTA", delta);
    ASSERT_GT(position, 0);
    SetDeleteMark(delta, '*');
    state.records.StoreInPlace(state.records.RecordNumberAt(position), delta);
  });
  KillAt(B(), PurgeAsTheProgramDoes, "rename", std::string("/") + kRosterDataFile);
  // Folder a starts again: an import of a file that is not there.
  WriteFileBytes(root.Path() / "header.csv", "PlayerName\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), A(), (root.Path() / "header.csv").string(), out, err), 0) << err.str();
  EXPECT_EQ(PlacesNow(), (std::map<std::string, int>{{"ALPHA", 1}, {"BRAVO", 1}, {"CHARLIE", 1}, {"DELTA", 1}}));
  EXPECT_EQ(ReadFileBytes(A() / kDeletedFile), DeletedLineOf("ALPHA") + DeletedLineOf("CHARLIE"));
  EXPECT_FALSE(fs::exists(root.Path() / "shared" / kPurgeJournalFile));
}

TEST_F(SharedRosterTest, PurgeKilledAtItsRenameThenTheOtherFolderStartsFirst) {
  const std::string roster = PlayerBytes("ALPHA", "", '*') + PlayerBytes("BRAVO");
  WriteFileBytes(Roster(), roster);
  KillAt(A(), PurgeAsTheProgramDoes, "rename", std::string("/") + kRosterDataFile);
  EXPECT_TRUE(fs::exists(root.Path() / "shared" / kPurgeWorkFile));
  WriteFileBytes(root.Path() / "header.csv", "PlayerName\r\n");
  std::ostringstream out, err;
  // b's start puts right what a's purge left, though its DELETED.DTA is a's.
  EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), B(), (root.Path() / "header.csv").string(), out, err), 0) << err.str();
  EXPECT_EQ(ReadFileBytes(Roster()), roster);
  EXPECT_FALSE(fs::exists(root.Path() / "shared" / kPurgeWorkFile));
  EXPECT_FALSE(fs::exists(A() / kDeletedFile)) << "a's purge made it and never took effect";
  // a purges again: ALPHA once, and the file restores whole.
  PurgeAsTheProgramDoes(A(), FileIo::System());
  EXPECT_EQ(ReadFileBytes(A() / kDeletedFile), DeletedLineOf("ALPHA"));
  EXPECT_EQ(RestoreDeleted(PlayerExchangeFormat(), B(), (A() / kDeletedFile).string(), out, err), 0) << err.str();
  EXPECT_EQ(PlacesNow(), (std::map<std::string, int>{{"ALPHA", 2}, {"BRAVO", 1}}));
}

// A purge of either folder killed at each of its calls, then a purge of the
// other: each player is on the roster or in one DELETED.DTA, once.
TEST_F(SharedRosterTest, PurgeKilledAtEveryCallThenTheOtherFoldersPurge) {
  std::string roster;
  for (char name = 'A'; name <= 'L'; ++name) roster += PlayerBytes(std::string(3, name), "", name % 3 == 0 ? '*' : ' ');
  WriteFileBytes(Roster(), roster);
  const std::map<std::string, int> everyone = PlacesNow();
  FaultInjectingFileIo counting;
  {
    ScratchFolder copy;
    fs::copy(root.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    PurgeAsTheProgramDoes(copy.Path() / "a", counting);
  }
  for (int step = 1; step <= counting.Count(); ++step) {
    fs::remove_all(root.Path() / "shared");
    fs::create_directory(root.Path() / "shared");
    WriteFileBytes(Roster(), roster);
    fs::remove(A() / kDeletedFile);
    fs::remove(B() / kDeletedFile);
    const bool fromA = step % 2 == 0;
    KilledInChild([&] {
      FaultInjectingFileIo io;
      io.KillAt(step);
      PurgeAsTheProgramDoes(fromA ? A() : B(), io);
    });
    PurgeAsTheProgramDoes(fromA ? B() : A(), FileIo::System());
    EXPECT_EQ(PlacesNow(), everyone) << "killed at " << counting.Log()[static_cast<std::size_t>(step - 1)];
    if (HasFailure()) return;
  }
}

// What a journal must be before a start acts on it: anything planted, or
// a journal whose log holds what its purge did not write, is left alone and
// refused, naming it.
TEST(PlantedJournalTest, ANonJournalIsRefusedAndDeletedFileKept) {
  const std::string earlier = DeletedLineOf("EARLIER");
  struct Case {
    const char* what;
    std::function<std::string(const fs::path&)> journal;
  };
  const auto intentFor = [&](const fs::path& dir) {
    PurgeIntent intent;
    intent.log = fs::canonical(dir) / kDeletedFile;
    intent.logBefore = FileIdentity{1, 2, 0};
    intent.lines = DeletedLineOf("SOMEONE");
    return intent;
  };
  const Case cases[] = {
      {"an older journal saying the log was absent", [](const fs::path&) { return std::string("log-absent\n"); }},
      {"an older journal with a size", [](const fs::path&) { return std::string("log-size 0\n"); }},
      {"empty", [](const fs::path&) { return std::string(); }},
      {"a journal whose sum is off",
       [&](const fs::path& dir) {
         std::string text = PurgeJournalText(intentFor(dir));
         text[text.size() - 3] ^= 1;
         return text;
       }},
      {"a journal whose log holds other lines", [&](const fs::path& dir) { return PurgeJournalText(intentFor(dir)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    WriteFileBytes(dir.Path() / kRosterDataFile, PlayerBytes("SMITH"));
    WriteFileBytes(dir.Path() / kDeletedFile, earlier);
    WriteFileBytes(dir.Path() / kPurgeWorkFile, "");
    const std::string journal = c.journal(dir.Path());
    WriteFileBytes(dir.Path() / kPurgeJournalFile, journal);
    WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "d.csv").string(), out, err), 1);
    const std::string said = err.str();
    EXPECT_NE(said.find(kPurgeJournalFile), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(ReadFileBytes(dir.Path() / kDeletedFile), earlier);
    EXPECT_EQ(ReadFileBytes(dir.Path() / kPurgeJournalFile), journal);
    EXPECT_EQ(ReadFileBytes(dir.Path() / kRosterDataFile), PlayerBytes("SMITH"));
  }
}

TEST(PlantedJournalTest, JournalTextRoundTripsAndAnyChangedByteFailsIt) {
  PurgeIntent intent;
  intent.log = "/team/DELETED.DTA";
  intent.logBefore = FileIdentity{5, 77, 120};
  intent.oldData = FileIdentity{5, 78, 633};
  intent.work = FileIdentity{5, 79, 422};
  intent.workDigest = 0x0123456789ABCDEFULL;
  intent.lines = DeletedLineOf("ALPHA") + "\nsum 0\n";
  const std::string text = PurgeJournalText(intent);
  std::optional<PurgeIntent> read = ParsePurgeJournal(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->log, intent.log);
  EXPECT_EQ(read->logBefore, intent.logBefore);
  EXPECT_EQ(read->oldData, intent.oldData);
  EXPECT_EQ(read->work, intent.work);
  EXPECT_EQ(read->workDigest, intent.workDigest);
  EXPECT_EQ(read->lines, intent.lines);
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x20;
    EXPECT_FALSE(ParsePurgeJournal(changed)) << "byte " << at;
  }
  EXPECT_FALSE(ParsePurgeJournal(text.substr(0, text.size() - 1)));
}

// Runs body in a child; false when it had not finished within seconds (it
// is killed then).
bool FinishesWithin(double seconds, const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      body();
    } catch (...) {
    }
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A FIFO where the programs keep a file would hold them in open() for ever.
TEST(PlantedFileTest, AFifoUnderAnyKeptNameCannotHoldACommand) {
  const std::string lock = std::string(kRosterDataFile) + ".lock";
  const std::string newData = std::string(kRosterDataFile) + ".new";
  const std::string journalWork = std::string(kPurgeJournalFile) + ".new";
  for (const std::string& name : {std::string(kPurgeJournalFile), journalWork, lock, std::string(kRosterDataFile),
                                  newData, std::string(kPurgeWorkFile), std::string(kDeletedFile)}) {
    for (const char* command : {"import", "export", "purge"}) {
      SCOPED_TRACE(name + " under " + command);
      ScratchFolder dir;
      if (name != kRosterDataFile) WriteFileBytes(dir.Path() / kRosterDataFile, PlayerBytes("SMITH", "", '*'));
      WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
      ASSERT_EQ(::mkfifo((dir.Path() / name).c_str(), 0600), 0);
      EXPECT_TRUE(FinishesWithin(5, [&] {
        std::ostringstream out, err;
        const std::string command_(command);
        if (command_ == "import") {
          ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "d.csv").string(), out, err);
        } else if (command_ == "export") {
          ExportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "out.csv").string(), out, err);
        } else {
          PurgeAsTheProgramDoes(dir.Path(), FileIo::System());
        }
      }));
    }
  }
}

TEST(PlantedFileTest, AFifoJournalIsNamedInOneLine) {
  ScratchFolder dir;
  ASSERT_EQ(::mkfifo((dir.Path() / kPurgeJournalFile).c_str(), 0600), 0);
  WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
  // Held in open() for ever, the import would hold the test too.
  ASSERT_TRUE(FinishesWithin(5, [&] {
    std::ostringstream out, err;
    ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "d.csv").string(), out, err);
  }));
  std::ostringstream out, err;
  EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "d.csv").string(), out, err), 1);
  EXPECT_EQ(err.str(), (fs::canonical(dir.Path()) / kPurgeJournalFile).string() +
                           ": Path/File access error: is not a regular file; remove it\n");
}

// A link someone else planted where the data file belongs must not lead the
// manager's writes to a file of the manager's elsewhere.
TEST(PlantedFileTest, ADataFileLinkOwnedByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link owned by another user needs root";
  ScratchFolder dir;
  fs::create_directory(dir.Path() / "team");
  WriteFileBytes(dir.Path() / "notes.txt", "the manager's notes\n");
  fs::create_symlink(dir.Path() / "notes.txt", dir.Path() / "team" / kRosterDataFile);
  ASSERT_EQ(::lchown((dir.Path() / "team" / kRosterDataFile).c_str(), 65534, 65534), 0);
  WriteFileBytes(dir.Path() / "e.csv", "PlayerName\r\nJONES\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path() / "team", (dir.Path() / "e.csv").string(), out, err), 1);
  EXPECT_NE(err.str().find("is a symbolic link owned by nobody"), std::string::npos) << err.str();
  EXPECT_EQ(ReadFileBytes(dir.Path() / "notes.txt"), "the manager's notes\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "notes.txt.lock"));
  // The user's own link (root's here) still leads to a shared roster.
  ASSERT_EQ(::lchown((dir.Path() / "team" / kRosterDataFile).c_str(), 0, 0), 0);
  fs::remove(dir.Path() / "notes.txt");
  EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path() / "team", (dir.Path() / "e.csv").string(), out, err), 0);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "notes.txt"), PlayerBytes("JONES"));
}

// The commands that replace the data file: on a folder with d.csv to import
// and old.dta to restore.
struct NamedCommand {
  const char* what;
  FolderCommand run;
};

std::vector<NamedCommand> DataFileReplacingCommands() {
  return {
      {"import", Exchange(ImportCsv, PlayerExchangeFormat(), "d.csv")},
      {"restore", Exchange(RestoreDeleted, PlayerExchangeFormat(), "old.dta")},
      {"purge", PurgeAsTheProgramDoes},
      {"restore of a backup",
       [](const fs::path& dir, FileIo& io) {
         PlaceABackupIn(dir);
         RestoreThePlacedBackup(dir, io);
         fs::remove_all(dir / "backups");
       }},
  };
}

// A disk that keeps other bytes than it was given: one byte of every work
// file's writes is changed on its way.
class LyingDisk : public FileIo {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    int fd = FileIo::Open(path, flags, mode);
    if (fd >= 0 && (flags & O_EXCL) != 0) lying_.insert(fd);
    return fd;
  }
  int Close(int fd) override {
    lying_.erase(fd);
    return FileIo::Close(fd);
  }
  ssize_t Write(int fd, const void* bytes, size_t length) override {
    if (!lying_.contains(fd) || length == 0) return FileIo::Write(fd, bytes, length);
    std::string changed(static_cast<const char*>(bytes), length);
    changed[length / 2] ^= 0x01;
    return FileIo::Write(fd, changed.data(), length);
  }

 private:
  std::set<int> lying_;
};

TEST(VerifiedSwapTest, ADiskThatKeepsOtherBytesChangesNoFile) {
  const std::string roster = PlayerBytes("SMITH", "", '*') + PlayerBytes("ADAMS");
  for (const NamedCommand& c : DataFileReplacingCommands()) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    WriteFileBytes(dir.Path() / kRosterDataFile, roster);
    WriteFileBytes(dir.Path() / kDeletedFile, DeletedLineOf("EARLIER"));
    WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
    WriteFileBytes(dir.Path() / "old.dta", DeletedLineOf("BROWN"));
    const Files before = Snapshot(dir.Path());
    LyingDisk disk;
    c.run(dir.Path(), disk);
    EXPECT_EQ(SnapshotAfterRestart(dir.Path()), before);
  }
  ScratchFolder dir;
  WriteFileBytes(dir.Path() / kRosterDataFile, roster);
  WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
  LyingDisk disk;
  std::ostringstream out, err;
  EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "d.csv").string(), out, err, disk), 1);
  EXPECT_EQ(err.str(), std::string(kRosterDataFile) + ": Disk-media error: could not be written correctly on this disk\n");
}

TEST(VerifiedSwapTest, AnExportTheDiskKeepsWronglyLeavesTheTargetAsItWas) {
  ScratchFolder dir;
  WriteFileBytes(dir.Path() / kRosterDataFile, PlayerBytes("ADAMS"));
  WriteFileBytes(dir.Path() / "out.csv", "last week's export\r\n");
  LyingDisk disk;
  std::ostringstream out, err;
  EXPECT_EQ(ExportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "out.csv").string(), out, err, disk), 1);
  EXPECT_EQ(err.str(), (dir.Path() / "out.csv").string() + ": Disk-media error: could not be written correctly on this disk\n");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "out.csv"), "last week's export\r\n");
  EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A replaced data file stays as private, or as shared, as the manager made
// it, and a file the programs make is the team's alone.
TEST(KeptModeTest, ReplacedDataFileKeepsItsModeAndOwner) {
  for (const NamedCommand& command : DataFileReplacingCommands()) {
    for (mode_t mode : {0600, 0640, 0644}) {
      SCOPED_TRACE(std::string(command.what) + " " + std::to_string(mode));
      ScratchFolder dir;
      const fs::path data = dir.Path() / kRosterDataFile;
      WriteFileBytes(data, PlayerBytes("SMITH", "", '*') + PlayerBytes("ADAMS"));
      WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
      WriteFileBytes(dir.Path() / "old.dta", DeletedLineOf("BROWN"));
      ASSERT_EQ(::chmod(data.c_str(), mode), 0);
      const bool root = ::geteuid() == 0;
      if (root) {
        ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
      }
      struct stat before {};
      ::stat(data.c_str(), &before);
      command.run(dir.Path(), FileIo::System());
      struct stat after {};
      ASSERT_EQ(::stat(data.c_str(), &after), 0);
      EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
      EXPECT_EQ(after.st_mode & 07777, mode);
      if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 65534u);
      }
    }
  }
}

TEST(KeptModeTest, NewFilesAreTheOwnersOrTheSharingGroups) {
  for (bool groupFolder : {false, true}) {
    SCOPED_TRACE(groupFolder ? "a folder shared with a group" : "a folder of one user");
    ScratchFolder dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), groupFolder ? 02775 : 0755), 0);
    const mode_t expected = groupFolder ? 0660 : 0600;
    const mode_t oldMask = ::umask(022);
    WriteFileBytes(dir.Path() / "d.csv", "PlayerName\r\nJONES\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "d.csv").string(), out, err), 0);
    EXPECT_EQ(ModeOf(dir.Path() / kRosterDataFile), expected);
    PurgeAsTheProgramDoes(dir.Path(), FileIo::System());
    EXPECT_EQ(ModeOf(dir.Path() / kDeletedFile), expected);
    EXPECT_EQ(ExportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "out.csv").string(), out, err), 0);
    EXPECT_EQ(ModeOf(dir.Path() / "out.csv"), expected);
    fs::remove(dir.Path() / kRosterDataFile);
    {
      KeyedRecordFile records(dir.Path(), RosterFileParams());
      ASSERT_TRUE(records.Lock());
      records.Open();
    }
    EXPECT_EQ(ModeOf(dir.Path() / kRosterDataFile), expected);
    ::umask(oldMask);
  }
}

}  // namespace
}  // namespace clubdex
