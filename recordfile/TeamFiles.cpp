/*
 * Works out where a team's files really lie and finishes a restore of a backup that was cut short.
 * TeamFilesOf resolves the roster and comments files through RealDataFilePath and makes the
 * deleted file's path absolute and normal. RecoverInterruptedRestore first looks for any trace of
 * a restore. If it finds one, it locks each data file the caller does not hold and passes the
 * journal and the file list to FinishInterruptedSwap. The locks stay in a vector until the
 * function returns, so they cover the whole swap.
 */
#include "TeamFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "DataFilePath.h"
#include "Failure.h"
#include "FileSetSwap.h"
#include "KeyedRecordFile.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// True when any trace of a restore is on disk: the journal, its work copy, or a swap work file
// beside any of the three team files.
bool SomethingWasCutShort(const TeamFiles& files) {
  if (Exists(files.Journal()) || Exists(WorkPathFor(files.Journal()))) return true;
  const std::vector<std::filesystem::path> all = files.All();
  return std::any_of(all.begin(), all.end(),
                     [](const std::filesystem::path& file) { return Exists(SwapWorkPathFor(file)); });
}

// The lock of a data file other than the one held, for as long as the
// recovery runs.
std::unique_ptr<KeyedRecordFile> HoldOther(const std::filesystem::path& teamDirectory, const char* fileName,
                                           const TeamFiles& files, FileIo& io) {
  // The file is opened here only to take its lock; nothing is read from it.
  RecordFileParams params{.fileName = fileName, .dataFileName = fileName, .recordLength = 1,
                          .probeForm = ProbeForm::Whole, .closeAllBeforeOpen = false};
  auto other = std::make_unique<KeyedRecordFile>(teamDirectory, params, io);
  // A failed lock throws before anything is touched, so the cut-short restore stays as it was for
  // a later start.
  if (!other->Lock()) {
    throw Failure(FailureCode::PermissionDenied, ShownPath(files.Journal()),
                  std::string("a restore of a backup was cut short and ") + fileName +
                      " is in use by another program; start again once it has ended");
  }
  return other;
}

}  // namespace

std::filesystem::path TeamFiles::Journal() const { return roster.parent_path() / kRestoreJournalFile; }

TeamFiles TeamFilesOf(const std::filesystem::path& teamDirectory) {
  return TeamFiles{
      .roster = RealDataFilePath(teamDirectory / kRosterDataFile),
      .comments = RealDataFilePath(teamDirectory / kCommentsDataFile),
      .deleted = std::filesystem::absolute(teamDirectory / kDeletedFile).lexically_normal(),
  };
}

void RecoverInterruptedRestore(const std::filesystem::path& teamDirectory, const std::filesystem::path& heldDataFile,
                               FileIo& io) {
  const TeamFiles files = TeamFilesOf(teamDirectory);
  if (!SomethingWasCutShort(files)) return;
  std::vector<std::unique_ptr<KeyedRecordFile>> held;
  // Both sides are real paths, so the held file is recognised whichever link the caller opened it
  // through.
  if (files.roster != heldDataFile) held.push_back(HoldOther(teamDirectory, kRosterDataFile, files, io));
  if (files.comments != heldDataFile) held.push_back(HoldOther(teamDirectory, kCommentsDataFile, files, io));
  // The locks in held are released only when the vector is destroyed after this call.
  FinishInterruptedSwap(files.Journal(), files.All(), io);
}

}  // namespace clubdex
