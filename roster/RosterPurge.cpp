#include "RosterPurge.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "DeletedLine.h"
#include "Digest.h"
#include "Failure.h"
#include "FileFailure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "KeyTexts.h"
#include "OpenAndIndex.h"
#include "PurgeJournal.h"
#include "ScreenRoutines.h"
#include "SuiteFiles.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

constexpr const char* kBackupFileName = kPurgeBackupFile;
constexpr const char* kDeletedFileName = kDeletedFile;

bool ConfirmPurge(Console& console, const std::string& dataFileName) {
  ClearWorkArea(console);
  ShowTitle(console, "   D E L E T E  P L A Y E R   R E C O R D S   ");
  DrawBox(console, LineStyle::Single, 7, 25, 9, 56);
  CenterText(console, 8, ">>> W A R N I N G <<<");
  CenterText(console, 11, "This procedure filters " + dataFileName + ", removing ");
  CenterText(console, 12, "all records marked for deletion.  The records ");
  CenterText(console, 13, "marked for deletion are added to a sequential ");
  CenterText(console, 14, "file named DELETED.DTA                        ");
  const std::string enterLine = "Press <Enter> to delete " + dataFileName;
  const std::string_view escLine = "Press <Esc> to return to Main Menu  ";
  CenterText(console, 16, enterLine);
  CenterText(console, 17, escLine);
  return WaitForEnterOrEsc(console, enterLine, escLine);
}

void ShowExportCount(Console& console, int count) {
  console.LocateCursor(8, 20);
  console.PutText("Putting", false);
  console.PutText(count, false);
  console.PutText("records in ", false);
  console.PutText(kDeletedFileName, true);
}

// DELETED.DTA is written without following a link; one that is a link or
// not a file at all was not made by the purge, and the user decides what
// becomes of it.
[[noreturn]] void RefuseDeletedFile(Console& console, const std::filesystem::path& path,
                                    const std::string& message) {
  ShowMessage(console, message);
  throw ProgramRefused(message + ": " + ShownPath(std::filesystem::absolute(path)));
}

// Finds out, before the first line goes to DELETED.DTA, what would stop the
// purge ahead of its swap: a refused purge must leave that file as it was.
void CheckPurgeCanFinish(Console& console, KeyedRecordFile& records) {
  const std::filesystem::path deleted = records.Directory() / kDeletedFileName;
  struct stat status {};
  if (::lstat(deleted.c_str(), &status) == 0) {
    if (S_ISLNK(status.st_mode)) {
      RefuseDeletedFile(console, deleted, "DELETED.DTA is a symbolic link; rename it, then purge");
    }
    if (!S_ISREG(status.st_mode)) {
      RefuseDeletedFile(console, deleted, "DELETED.DTA is not a regular file; rename it, then purge");
    }
  }
  // The swap gives the old file this name beside the real file, which must
  // be free.
  const std::filesystem::path backup = records.RealDirectory() / kBackupFileName;
  if (std::filesystem::exists(std::filesystem::symlink_status(backup))) {
    throw Failure(FailureCode::FileAlreadyExists, ShownPath(backup), "File exists");
  }
  // The swap takes the real file by its name, which must still lead to the
  // file the purge reads (looked at, never opened again: see ReadSequence
  // in the import).
  const std::filesystem::path& dataFile = records.RealPath();
  struct stat named {};
  if (::stat(dataFile.c_str(), &named) != 0) throw Failure::FromErrno(errno, ShownPath(dataFile));
  if (!records.File().IsOpen() || IdentityOf(named) != IdentityOf(records.File().Status())) {
    throw Failure(FailureCode::PathFileAccessError, ShownPath(dataFile), "is no longer the file the program opened");
  }
}

// DELETED.DTA gets the purged players' lines only under a journal that
// notes them (PurgeJournal.h), and the new data file takes the old one's
// place only once it and those lines are read back as they were meant, so
// that a purge cut short at any instant, and run again, exports each player
// once, and a disk that loses what it was given changes nothing.
class Purge {
 public:
  explicit Purge(RosterState& state)
      : state_(state),
        console_(state.console),
        records_(state.records),
        files_(records_.PurgeFilesOf()),
        // Beside the real file, so that the swap replaces the file itself
        // and leaves a symbolic link to it in place.
        work_(files_.Work(), SequentialWriter::Mode::CreateNew, records_.Io()) {
    oldData_ = records_.File().Status();
    TakeModeAndOwnerOf(work_.Descriptor(), oldData_);
  }

  void Run() {
    console_.LocateCursor(8, 20);
    console_.PutText("Putting 0 records in ", false);
    console_.PutText(kDeletedFileName, true);
    const int end = records_.RecordCount();
    for (int position = 1; position <= end; ++position) {
      console_.LocateCursor(6, 20);
      console_.PutText("Checking Record Number:", false);
      console_.PutText(position, true);
      console_.PresentIfDue();
      ReadCheckedRecord(position);
      if (IsMarkedForDeletion(state_.playerBuffer)) {
        lines_ += DeletedLine(ExportFields(state_.playerBuffer, records_.Index()[position].Key()));
        ShowExportCount(console_, ++exported_);
      } else {
        Keep(state_.playerBuffer);
      }
    }
    KeepRecordsBeyondTheIndex();
    const std::string& dataFileName = records_.Params().fileName;
    work_.CloseAndVerify(dataFileName);
    struct stat work {};
    if (::stat(files_.Work().c_str(), &work) != 0) RaiseFromErrno(files_.Work());
    const PurgeIntent intent{
        .log = files_.log,
        .logBefore = IdentityIfPresent(files_.log),
        .oldData = IdentityOf(oldData_),
        .work = IdentityOf(work),
        .workDigest = kept_.Value(),
        .lines = lines_,
    };
    BeginPurgeJournal(files_, intent, records_.Io());
    AddPurgedLines(intent, records_.Io());
    records_.Close();
    ReplaceFileKeepingBackup(files_.Folder(), records_.RealPath().filename().string(), files_.workName,
                             files_.backupName, records_.Io());
    EndPurgeJournal(files_, records_.Io());
    // Said once it is so.
    console_.LocateCursor(10, 20);
    console_.PutText(records_.Params().dataFileName, false);
    console_.PutText(" now contains", false);
    console_.PutText(keptCount_, false);
    console_.PutText("records", true);
  }

 private:
  // The record at position, which must carry the name the index was built
  // from: a file system that hands back other bytes (zeros, on one FAT
  // driver) must not have them copied into the new file.
  void ReadCheckedRecord(int position) {
    records_.ReadAtPosition(position, state_.playerBuffer);
    const std::string_view key(state_.playerBuffer.data(), kKeyLength);
    if (key != records_.Index()[position].Key()) {
      throw Failure(FailureCode::DiskMediaError, records_.Params().fileName, "could not be read correctly on this disk");
    }
  }

  void Keep(std::span<const char> record) {
    const std::string_view bytes(record.data(), record.size());
    work_.Write(bytes);
    kept_.Add(bytes);
    ++keptCount_;
  }

  // A file larger than the index can hold keeps its unindexed records as
  // they are, after the others.
  void KeepRecordsBeyondTheIndex() {
    std::int64_t total = records_.File().WholeRecords();
    std::int64_t first = records_.RecordCount() + 1;
    if (total < first) return;
    records_.File().ReadSequence(first, total - first + 1,
                                 [&](std::int64_t, std::span<const char> record) { Keep(record); });
  }

  static std::optional<FileIdentity> IdentityIfPresent(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return std::nullopt;
    return IdentityOf(status);
  }

  RosterState& state_;
  Console& console_;
  KeyedRecordFile& records_;
  PurgeFiles files_;
  SequentialWriter work_;
  struct stat oldData_ {};
  Digest kept_;
  std::string lines_;
  int keptCount_ = 0;
  int exported_ = 0;
};

// A purge that failed is undone, or finished where it had already taken
// effect, before the failure is reported; what the undoing itself cannot do
// is left for the next start.
void PurgeOrUndo(RosterState& state) {
  try {
    Purge(state).Run();
  } catch (const Failure&) {
    try {
      RecoverInterruptedPurge(state.records.PurgeFilesOf(), state.records.Io());
    } catch (const Failure&) {
    }
    throw;
  }
}

}  // namespace

void PurgeMarkedRecords(RosterState& state) {
  if (!ConfirmPurge(state.console, state.records.Params().dataFileName)) return;
  ClearWorkArea(state.console);
  CheckPurgeCanFinish(state.console, state.records);
  PurgeOrUndo(state);
  OpenAndIndex(state.console, state.records, state.playerBuffer);
  CenterText(state.console, 23, "Press any key to continue...");
  WaitKey(state.console);
}

}  // namespace clubdex
