#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ExchangeFormat.h"
#include "FileIo.h"
#include "HeadlessTerminal.h"
#include "RosterProgram.h"

namespace clubdex::testing::writesafety {

// A DELETED.DTA line of a marked player with only a name.
std::string DeletedLineOf(const std::string& name);
// A comment record with a name and its first line.
std::string CommentBytes(const std::string& name, const std::string& line);

using ExchangeCommand = int (*)(const ExchangeFormat&, const std::filesystem::path&, std::string_view, std::ostream&,
                                std::ostream&, FileIo&);
using FolderCommand = std::function<void(const std::filesystem::path&, FileIo&)>;

// Runs command on the file named source in the data folder; its words and
// status are not the test's business.
FolderCommand Exchange(ExchangeCommand command, ExchangeFormat format, std::string source);

// The roster program started in folder as its start does (the data file
// opened and indexed, what was cut short put right), then body run on its
// state; and the comments program's start alone.
void InRosterProgram(const std::filesystem::path& folder, FileIo& io,
                     const std::function<void(RosterState&, HeadlessTerminal&)>& body);
void StartCommentsProgram(const std::filesystem::path& folder, FileIo& io);

// The roster program's purge as a start of the program runs it: the file
// opened and indexed (which puts right what an earlier purge left), then
// Enter on the warning screen.
void PurgeAsTheProgramDoes(const std::filesystem::path& dir, FileIo& io);

// The day the tests' backups are taken.
ClockReading BackupDay();

// A backup, taken on BackupDay, of a team of one player (NEWMAN) and one
// comment record without a DELETED.DTA, in backups/ of the folder:
// backups/clubdex-2026-12-12.
void PlaceABackupIn(const std::filesystem::path& dir);
// The restore of that backup into the folder.
void RestoreThePlacedBackup(const std::filesystem::path& dir, FileIo& io);

// A command that writes files in a data folder: how its folder is laid out
// first, and how it is run there through a file seam.
struct WriteOperation {
  std::string name;
  std::function<void(const std::filesystem::path&)> setUp;
  std::function<void(const std::filesystem::path&, FileIo&)> run;
};

// Test names and messages show an operation by its description.
inline void PrintTo(const WriteOperation& operation, std::ostream* out) { *out << operation.name; }

// Every file of a folder by name (a link as "-> target"), locks left out:
// they stay behind on purpose.
using Files = std::map<std::string, std::string>;

// What a clean run shows: the folder before and after, and the file-system
// calls it makes, in order.
struct Outcomes {
  Files before;
  Files after;
  int calls = 0;
  std::vector<std::string> log;
};

// Where runs make their folders: memory, where the system has it, since a
// table runs each command hundreds of times and what reaches the disk is
// checked through the order of the calls instead.
std::filesystem::path ScratchParent();

// A folder of its own for each run, below parent.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::filesystem::path& parent = ScratchParent());
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A FAT file system (a USB stick) mounted through FUSE (fusefat) in a
// scratch folder, where the machine has fusefat, mkfs.vfat and /dev/fuse.
class FatImage {
 public:
  FatImage();
  ~FatImage();
  FatImage(const FatImage&) = delete;
  FatImage& operator=(const FatImage&) = delete;
  bool Mounted() const { return !mounted_.empty(); }
  const std::string& WhyNot() const { return whyNot_; }
  const std::filesystem::path& Path() const { return mounted_; }

 private:
  ScratchFolder work_;
  std::filesystem::path mounted_;
  std::string whyNot_;
};

Files Snapshot(const std::filesystem::path& folder);
// The folder as the next start of either program finds it, once it has put
// right what a cut-short command left.
Files SnapshotAfterRestart(const std::filesystem::path& folder);

Outcomes CleanRun(const WriteOperation& operation,
                  const std::filesystem::path& parent = ScratchParent());

void ExpectBeforeOrAfter(const Files& files, const Outcomes& outcomes, const std::string& where);
// After a start, the same command run again leaves the folder as a clean
// run does: every record once, no work file.
void ExpectRunAgainFinishes(const WriteOperation& operation, const std::filesystem::path& folder,
                            const Outcomes& outcomes, const std::string& where);

// Runs body in a child process; true when SIGKILL ended it.
bool KilledInChild(const std::function<void()>& body);
// Runs body in a child process and kills it after seconds; true when the
// kill ended it before it finished.
bool KillChildAfter(double seconds, const std::function<void()>& body);
// How long a clean run takes in a child process.
double SecondsInChild(const WriteOperation& operation,
                      const std::filesystem::path& parent = ScratchParent());
// CLUBDEX_KILL_RUNS, or fallback.
int KillRuns(int fallback);

// Every rename's source was synced after its last write and before the
// rename, and the rename's folder was synced after it.
void ExpectSyncedBeforeRenamed(const std::vector<std::string>& log);

// A test name made of a description's letters.
std::string TestNameOf(const std::string& description);

}  // namespace clubdex::testing::writesafety
