/*
 * Helpers for the write-safety tests: they lay out data folders, run the programs' commands there
 * through a file seam, and judge what each run leaves behind. CleanRun runs an operation once
 * through a counting FaultInjectingFileIo to get its before and after snapshots and its numbered
 * call log. The tests then fail the command, or kill it in a forked child, at each of those call
 * numbers or at random instants. They snapshot the folder, after the recovery a restart does where
 * the command was killed, and check it against the clean run with ExpectBeforeOrAfter and
 * ExpectRunAgainFinishes. A folder's only shared state is on disk, so setUp must come before run
 * and recovery before a second run.
 */
#include "WriteSafetySupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "BackupRestore.h"
#include "CommentRecord.h"
#include "CommentsProgram.h"
#include "Failure.h"
#include "FaultInjectingFileIo.h"
#include "FileSupport.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "OpenAndIndex.h"
#include "PrinterPorts.h"
#include "RosterProgram.h"
#include "RosterPurge.h"
#include "SuiteFiles.h"
#include "TeamBackup.h"

namespace clubdex::testing::writesafety {

namespace {

// Shows only names and sizes, not contents, so a failure message stays short even for large data
// files.
std::string Described(const Files& files) {
  std::ostringstream text;
  for (const auto& [name, bytes] : files) text << "  " << name << " (" << bytes.size() << " bytes)\n";
  return text.str();
}

void SleepFor(double seconds) {
  // Splits the seconds into whole seconds and nanoseconds, for example 0.25 becomes {0,
  // 250000000}.
  timespec wait{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  // nanosleep writes the time still left back into wait, so a sleep cut short by a signal resumes
  // for only the remainder.
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

// Splits a log entry at its first space: "rename a b" gives {"rename", "a b"}, and an entry with
// no space gives an empty path.
std::pair<std::string, std::string> CallAndPath(const std::string& entry) {
  std::size_t space = entry.find(' ');
  return {entry.substr(0, space), space == std::string::npos ? "" : entry.substr(space + 1)};
}

// Lexical only: "d/./x" and "d/x" compare equal, but links are not resolved.
std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

}  // namespace

std::string DeletedLineOf(const std::string& name) {
  // Twelve quoted fields with the mark "*" last and a CRLF ending; the name is inserted without
  // escaping quotes.
  return "\"" + name + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n";
}

std::string CommentBytes(const std::string& name, const std::string& line) {
  // The record is filled with spaces first, so every field not stored here reads as blanks.
  CommentBuffer record;
  record.fill(' ');
  StoreField(record, kPlayerNameField, name);
  StoreField(record, CommentLineField(1), line);
  return std::string(record.begin(), record.end());
}

FolderCommand Exchange(ExchangeCommand command, ExchangeFormat format, std::string source) {
  // Captures by value so the command outlives its arguments; its output streams and its return
  // status are dropped.
  return [=](const std::filesystem::path& dir, FileIo& io) {
    std::ostringstream out, err;
    command(format, dir, (dir / source).string(), out, err, io);
  };
}

namespace {

// These overloads pick the record buffer that OpenAndIndex fills for each program's state.
std::span<char> BufferOf(RosterState& state) { return state.playerBuffer; }
std::span<char> BufferOf(CommentsState& state) { return state.commentBuffer; }

// A program's state on the headless terminal, started in folder as its start
// does: the data file opened and indexed, what was cut short put right.
template <typename State>
void InProgram(const std::filesystem::path& folder, FileIo& io,
               const std::function<void(State&, HeadlessTerminal&)>& body) {
  // Everything runs on a headless terminal with a captured printer, and the data and program
  // directories are both the folder. OpenAndIndex runs before body so the state's index and any
  // recovery are in place first.
  HeadlessTerminal terminal;
  Console console(terminal);
  CapturedPrinterPort printer;
  ProgramOptions options;
  options.dataDirectory = folder;
  options.programDirectories = {folder};
  options.printerPort = &printer;
  options.fileIo = &io;
  State state(console, options);
  OpenAndIndex(console, state.records, BufferOf(state));
  body(state, terminal);
}

}  // namespace

void InRosterProgram(const std::filesystem::path& folder, FileIo& io,
                     const std::function<void(RosterState&, HeadlessTerminal&)>& body) {
  InProgram<RosterState>(folder, io, body);
}

void StartCommentsProgram(const std::filesystem::path& folder, FileIo& io) {
  // The empty body means only the start's opening, indexing and recovery run.
  InProgram<CommentsState>(folder, io, [](CommentsState&, HeadlessTerminal&) {});
}

void PurgeAsTheProgramDoes(const std::filesystem::path& dir, FileIo& io) {
  try {
    InRosterProgram(dir, io, [](RosterState& state, HeadlessTerminal& terminal) {
      // Keys are queued before the purge, which reads them from the terminal as it goes.
      terminal.TypeKeys(std::string(kEnterKey));
      terminal.TypeKeys("x");
      PurgeMarkedRecords(state);
    });
  } catch (const Failure&) {
  }
}

// A fixed reading, so the backup's folder name is known to RestoreThePlacedBackup.
ClockReading BackupDay() { return ClockReading{2026, 12, 12, 16, 33, 59, 0}; }

void PlaceABackupIn(const std::filesystem::path& dir) {
  const std::filesystem::path backups = dir / "backups";
  const std::filesystem::path team = backups / "team";
  // The team is built in backups/team, backed up, then removed, so only the backup stays in the
  // folder.
  std::filesystem::create_directories(team);
  PlayerBuffer player;
  BlankPlayerRecord(player);
  StoreField(player, kPlayerName, "NEWMAN");
  testfiles::WriteFileBytes(team / kRosterDataFile, std::string(player.begin(), player.end()));
  testfiles::WriteFileBytes(team / kCommentsDataFile, CommentBytes("NEWMAN", "Quick feet"));
  std::ostringstream out, err;
  // ADD_FAILURE records a failed backup without stopping the setup.
  if (BackUpTeam(team, backups, BackupDay(), out, err) != 0) ADD_FAILURE() << err.str();
  std::filesystem::remove_all(team);
}

void RestoreThePlacedBackup(const std::filesystem::path& dir, FileIo& io) {
  std::ostringstream out, err;
  // The path must match the name BackUpTeam gives a backup taken on BackupDay; the restore's
  // status is ignored.
  RestoreBackup(dir, dir / "backups" / "clubdex-2026-12-12", BackupDay(), out, err, io);
}

std::filesystem::path ScratchParent() {
  std::error_code error;
  // The error_code form makes a missing /dev/shm return false instead of throwing.
  if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

ScratchFolder::ScratchFolder(const std::filesystem::path& parent) {
  std::string pattern = (parent / "clubdex-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, hence the mutable pattern buffer.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

FatImage::FatImage() {
  // On a missing tool or device, whyNot_ is set and mounted_ stays empty, so Mounted() is false
  // and the fixture skips.
  if (std::system("command -v fusefat > /dev/null && command -v mkfs.vfat > /dev/null") != 0 ||
      ::access("/dev/fuse", R_OK | W_OK) != 0) {
    whyNot_ = "no fusefat, mkfs.vfat or /dev/fuse here";
    return;
  }
  const std::string image = (work_.Path() / "stick.img").string();
  const std::string mount = (work_.Path() / "stick").string();
  std::filesystem::create_directory(mount);
  // Makes a sparse 32M file, formats it and mounts it read-write; any failing step leaves it
  // unmounted.
  const std::string make = "truncate -s 32M " + image + " && mkfs.vfat " + image + " > /dev/null && fusefat -o rw+ " +
                           image + " " + mount + " > /dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    whyNot_ = "could not mount a FAT image through FUSE";
    return;
  }
  mounted_ = mount;
}

FatImage::~FatImage() {
  // Only a mounted image is unmounted; work_ is destroyed after this body, so its folder is
  // removed after the unmount.
  if (Mounted()) std::system(("fusermount -u " + mounted_.string()).c_str());
}

namespace {

// FUSE closes a file in the background: a name removed just after its
// close can be parked as ".fuse_hidden..." until the close reaches the
// file system, which then removes it. A snapshot waits for that; a hidden
// file that stays is shown.
bool HoldsAHiddenFuseFile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".fuse_hidden")) return true;
  }
  return false;
}

void WaitForFuseToForgetRemovedFiles(const std::filesystem::path& folder) {
  // Polls every millisecond for up to two seconds; a hidden file still there afterwards enters the
  // snapshot and shows up as a difference.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (HoldsAHiddenFuseFile(folder) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

Files Snapshot(const std::filesystem::path& folder) {
  // The wait comes first so a file whose removal is still pending is not listed.
  WaitForFuseToForgetRemovedFiles(folder);
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Lock files are left out of every snapshot, so one left by a killed child does not count as a
    // difference.
    if (name.ends_with(".lock")) continue;
    if (entry.is_symlink()) {
      // Links and folders get their own markers, so a stray link or folder never matches a file's
      // bytes.
      files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      files[name] = "(a folder)";
    } else {
      files[name] = testfiles::ReadFileBytes(entry.path());
    }
  }
  return files;
}

Files SnapshotAfterRestart(const std::filesystem::path& folder) {
  // On FUSE a call of the killed process can still be served after its
  // death; a listing of our own queues behind it.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) (void)entry;
  // Each keyed file is opened as a start opens it: lock, recover interrupted writes, then open if
  // present.
  for (const RecordFileParams& params : {RosterFileParams(), CommentsFileParams()}) {
    KeyedRecordFile records(folder, params);
    if (!records.Lock()) ADD_FAILURE() << "a killed command still holds " << params.fileName;
    records.RecoverInterruptedWrites();
    bool present = false;
    records.OpenIfPresent(present);
  }
  return Snapshot(folder);
}

Outcomes CleanRun(const WriteOperation& operation, const std::filesystem::path& parent) {
  ScratchFolder folder(parent);
  operation.setUp(folder.Path());
  Outcomes outcomes;
  outcomes.before = Snapshot(folder.Path());
  // With no fault set, this file seam only counts and logs calls; tests use the call numbers 1 to
  // calls as their fault steps.
  FaultInjectingFileIo counting;
  operation.run(folder.Path(), counting);
  outcomes.after = Snapshot(folder.Path());
  outcomes.calls = counting.Count();
  outcomes.log = counting.Log();
  // An operation that changes nothing would pass every before-or-after check, so it fails here.
  EXPECT_TRUE(outcomes.before != outcomes.after) << operation.name << " changed nothing";
  return outcomes;
}

void ExpectBeforeOrAfter(const Files& files, const Outcomes& outcomes, const std::string& where) {
  EXPECT_TRUE(files == outcomes.before || files == outcomes.after)
      << where << ": the folder is neither as before nor as after:\n"
      << Described(files) << "before:\n"
      << Described(outcomes.before) << "after:\n"
      << Described(outcomes.after);
}

void ExpectRunAgainFinishes(const WriteOperation& operation, const std::filesystem::path& folder,
                            const Outcomes& outcomes, const std::string& where) {
  // Recovery runs first, as the next start would do, and the second run uses the real file system.
  SnapshotAfterRestart(folder);
  operation.run(folder, FileIo::System());
  Files files = Snapshot(folder);
  EXPECT_TRUE(files == outcomes.after) << where << ": run again, the folder is not as a clean run leaves it:\n"
                                       << Described(files) << "after a clean run:\n"
                                       << Described(outcomes.after);
}

bool KilledInChild(const std::function<void()>& body) {
  pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that returns normally gives false, so a KillAt step never reached shows as a failure.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool KillChildAfter(double seconds, const std::function<void()>& body) {
  pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  SleepFor(seconds);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that finished before the kill has already exited, so its status is not a signal and
  // this returns false.
  return WIFSIGNALED(status);
}

double SecondsInChild(const WriteOperation& operation, const std::filesystem::path& parent) {
  std::vector<double> runs;
  // Five timed runs; the middle one after sorting (index 2) keeps a single slow run under load
  // from setting the time.
  for (int run = 0; run < 5; ++run) {
    ScratchFolder folder(parent);
    operation.setUp(folder.Path());
    auto start = std::chrono::steady_clock::now();
    KilledInChild([&] { operation.run(folder.Path(), FileIo::System()); });
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

int KillRuns(int fallback) {
  const char* setting = std::getenv("CLUBDEX_KILL_RUNS");
  // A value that is not a positive number, such as "0" or "abc", gives fallback; "250" gives 250.
  return setting != nullptr && std::atoi(setting) > 0 ? std::atoi(setting) : fallback;
}

void ExpectSyncedBeforeRenamed(const std::vector<std::string>& log) {
  int renames = 0;
  for (std::size_t r = 0; r < log.size(); ++r) {
    auto [call, paths] = CallAndPath(log[r]);
    if (call != "rename") continue;
    ++renames;
    const std::string from = Normal(paths.substr(0, paths.find(' ')));
    const std::string to = Normal(paths.substr(paths.find(' ') + 1));
    std::size_t lastChange = 0;
    bool synced = false;
    // Walks the calls before the rename on its source: any open, write, pwrite or copy clears
    // synced, and an fsync after that change sets it. For example, open t, write t, fsync t,
    // rename t passes, while open t, fsync t, write t, rename t fails.
    for (std::size_t i = 0; i < r; ++i) {
      auto [earlier, path] = CallAndPath(log[i]);
      if (Normal(path) != from) continue;
      if (earlier == "open" || earlier == "write" || earlier == "pwrite" || earlier == "copy") {
        lastChange = i;
        synced = false;
      } else if (earlier == "fsync" && i > lastChange) {
        synced = true;
      }
    }
    EXPECT_TRUE(synced) << from << " is renamed without a sync after its last write (call " << r + 1 << ")";
    const std::string folder = std::filesystem::path(to).parent_path().string();
    bool folderSynced = false;
    // The destination's parent folder must be fsynced somewhere after the rename, for example "d"
    // for a rename to "d/f".
    for (std::size_t i = r + 1; i < log.size(); ++i) {
      auto [later, path] = CallAndPath(log[i]);
      if (later == "fsync" && Normal(path) == folder) folderSynced = true;
    }
    EXPECT_TRUE(folderSynced) << folder << " is not synced after " << from << " is renamed to " << to;
  }
  // A log with no rename would pass both checks above without proving anything.
  EXPECT_GT(renames, 0) << "nothing was renamed into place";
}

std::string TestNameOf(const std::string& description) {
  std::string name;
  bool upper = true;
  // Each letter or digit after a non-alphanumeric character is capitalised and the rest are
  // dropped: "export over an earlier export" gives "ExportOverAnEarlierExport".
  for (char c : description) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

}  // namespace clubdex::testing::writesafety
