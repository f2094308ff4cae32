/*
 * Ties a data file, opened through its real path, to an in-memory name index and to a lock held on
 * a separate file beside it. A run takes the hold with Lock or LockForReading, then calls
 * RecoverInterruptedWrites and Open (or OpenIfPresent / OpenForReading), and only then LoadIndex.
 * After that, the look-ups binary-search the sorted index by letters. The store methods write the
 * record first and then keep the index sorted. Release, which the destructor also calls, closes
 * the file and drops the hold.
 */
#include "KeyedRecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "DataFilePath.h"
#include "Failure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "SuiteFiles.h"
#include "TeamFiles.h"

namespace clubdex {

// realPath_ is built from params_, so it relies on params_ being declared, and therefore
// initialised, before it; file_ in turn relies on realPath_.
KeyedRecordFile::KeyedRecordFile(const std::filesystem::path& directory, RecordFileParams params,
                                 FileIo& io)
    : params_(std::move(params)),
      directory_(directory),
      realPath_(RealDataFilePath(directory / params_.fileName)),
      io_(io),
      file_(realPath_, params_.recordLength, io) {}

KeyedRecordFile::~KeyedRecordFile() { Release(); }

namespace {

// Opens through open, answering what stands under the name when it is no
// file.
DataFileFitness Opened(const std::function<void()>& open) {
  // Only a NotARegularFile becomes a verdict; every other Failure from open propagates to the
  // caller.
  try {
    open();
  } catch (const NotARegularFile& refusal) {
    return {DataFileFitness::Verdict::NotRegularFile, refusal.Kind()};
  }
  return {};
}

}  // namespace

DataFileFitness KeyedRecordFile::Open() {
  DataFileFitness fitness = Opened([&] { file_.Open(); });
  // The link-count check runs only on a file that opened as a regular file.
  return fitness.verdict == DataFileFitness::Verdict::Usable ? CheckFitness(FitnessCheck::ForWriting) : fitness;
}

DataFileFitness KeyedRecordFile::OpenIfPresent(bool& present) {
  // Set before the open, so a throw leaves present false.
  present = false;
  DataFileFitness fitness = Opened([&] { present = file_.OpenIfPresent(); });
  // An absent file answers Usable with present false; the fitness check needs an open file.
  if (!present || fitness.verdict != DataFileFitness::Verdict::Usable) return fitness;
  return CheckFitness(FitnessCheck::ForWriting);
}

DataFileFitness KeyedRecordFile::OpenForReading() {
  return Opened([&] { file_.OpenForReading(); });
}

namespace {

// The lock file, through the one way in and never through a link of its
// own: it lives beside the real data file, where nothing links; -1 with
// errno set where it cannot be opened.
int OpenLockFile(const std::filesystem::path& lockPath, int flags, FileIo& io) {
  try {
    // O_NOFOLLOW refuses a link at the lock's own name. A Failure that carries no system error,
    // such as a refusal of what stands there, is rethrown. One that does carry an error becomes -1
    // with errno, so callers can choose by errno.
    return OpenKeptFile(lockPath, flags | O_NOFOLLOW, NewKeptFileMode(lockPath.parent_path()), io);
  } catch (const Failure& failure) {
    if (failure.SystemError() == 0) throw;
    errno = failure.SystemError();
    return -1;
  }
}

}  // namespace

bool KeyedRecordFile::Lock() { return TakeHold(O_RDWR | O_CREAT, LOCK_EX); }

bool KeyedRecordFile::LockForReading() {
  if (lockFd_ >= 0) return true;
  RefuseForeignLinks(directory_ / params_.fileName);
  const std::filesystem::path lockPath = LockPathFor(realPath_);
  int fd = OpenLockFile(lockPath, O_RDONLY, io_);
  // No lock file yet: it is made and locked shared, and a folder this user cannot write is then
  // taken as readable without a hold.
  if (fd < 0 && errno == ENOENT) return TakeHold(O_RDWR | O_CREAT, LOCK_SH, true);
  // A lock file exists but cannot be opened here: the data file is read without a hold.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) return true;
  if (fd < 0) {
    int error = errno;
    throw Failure::FromErrno(error, ShownPath(lockPath));
  }
  return Hold(fd, LOCK_SH, lockPath);
}

bool KeyedRecordFile::TakeHold(int openFlags, int operation, bool readOnlyFolderIsFine) {
  if (lockFd_ >= 0) return true;
  // A link someone else put where the data file belongs would have the
  // lock, and then the records, written wherever it points.
  RefuseForeignLinks(directory_ / params_.fileName);
  const std::filesystem::path lockPath = LockPathFor(realPath_);
  int fd = OpenLockFile(lockPath, openFlags, io_);
  if (fd < 0) {
    int error = errno;
    if (readOnlyFolderIsFine && (error == EACCES || error == EROFS)) return true;
    throw Failure::FromErrno(error, ShownPath(lockPath));
  }
  return Hold(fd, operation, lockPath);
}

bool KeyedRecordFile::Hold(int fd, int operation, const std::filesystem::path& lockPath) {
  // LOCK_NB: never waits. A held lock closes the new descriptor and answers false; any other flock
  // error is raised.
  if (::flock(fd, operation | LOCK_NB) != 0) {
    int error = errno;
    io_.Close(fd);
    if (error == EWOULDBLOCK) return false;
    throw Failure::FromErrno(error, ShownPath(lockPath));
  }
  // Kept open until Release, since closing the descriptor would drop the flock.
  lockFd_ = fd;
  return true;
}

void KeyedRecordFile::RecoverInterruptedWrites() {
  // First: a restore's journal may speak for files the steps below remove.
  RecoverInterruptedRestore(directory_, realPath_, io_);
  const std::filesystem::path importWork = ImportWorkPathFor(realPath_);
  struct stat status {};
  // lstat rather than stat, so that even a dangling link left at the work file's name is removed.
  if (::lstat(importWork.c_str(), &status) == 0) {
    RemoveIfPresent(importWork, io_);
    // Makes the removal durable before the purge recovery looks at the folder.
    SyncDirectory(RealDirectory(), io_);
  }
  if (!params_.purgeWorkName.empty()) RecoverInterruptedPurge(PurgeFilesOf(), io_);
}

PurgeFiles KeyedRecordFile::PurgeFilesOf() const {
  return PurgeFiles{
      .dataFile = realPath_,
      .workName = params_.purgeWorkName,
      .backupName = params_.purgeBackupName,
      .journalName = params_.purgeJournalName,
      .log = RealDataFilePath(directory_ / params_.purgeLogName),
  };
}

namespace {

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

DataFileFitness KeyedRecordFile::CheckFitness(FitnessCheck check) {
  if (check == FitnessCheck::ForReading) return {};
  struct stat data = file_.Status();
  if (!params_.purgeBackupName.empty()) {
    std::filesystem::path backup = RealDirectory() / params_.purgeBackupName;
    struct stat other {};
    // The same device and inode means the purge's backup name is a second name of this very file,
    // left over from a purge. Once it is unlinked the file is re-read, so st_nlink drops, for
    // example from 2 to 1.
    if (::lstat(backup.c_str(), &other) == 0 && SameFile(data, other)) {
      if (io_.Unlink(backup.c_str()) != 0) {
        int error = errno;
        throw Failure::FromErrno(error, ShownPath(backup));
      }
      SyncDirectory(RealDirectory(), io_);
      data = file_.Status();
    }
  }
  // Any other name still left fails the check: a file with st_nlink 3 answers "Has 3 names" and is
  // closed.
  if (data.st_nlink > 1) {
    file_.Close();
    return {DataFileFitness::Verdict::OtherHardLinks, "Has " + std::to_string(data.st_nlink) + " names"};
  }
  return {};
}

void KeyedRecordFile::Release() {
  file_.Close();
  if (lockFd_ >= 0) ::close(lockFd_);
  // Reset so that a second Release, such as the destructor's after an explicit one, closes nothing
  // twice.
  lockFd_ = -1;
}

void KeyedRecordFile::LoadIndex(std::span<char> record) {
  // Records past kMaxRecords are neither indexed nor reachable through the index.
  recordCount_ = static_cast<int>(std::min<std::int64_t>(file_.WholeRecords(), kMaxRecords));
  index_.Resize(recordCount_);
  file_.ReadSequence(1, recordCount_, [&](std::int64_t n, std::span<const char> bytes) {
    // Before the sort, position n holds record n.
    index_.Set(static_cast<int>(n), static_cast<int>(n), bytes);
    // When the file is empty, the callback never runs and record is left untouched.
    if (n == recordCount_) std::copy(bytes.begin(), bytes.end(), record.begin());
  });
  SortIndex();
}

std::string_view KeyedRecordFile::Probe(int position) const {
  std::string_view key = index_[position].Key();
  return params_.probeForm == ProbeForm::Trimmed ? TrimTrailingBlanks(key) : key;
}

// The names alike by their letters stand together from the first one not
// below the name; only those can be the same name. (A search that stopped on
// a key merely containing the name would miss SMITH beside SMITHSON.)
int KeyedRecordFile::FindByName(std::string_view name, std::span<char> record) const {
  if (params_.probeForm == ProbeForm::Trimmed) name = TrimTrailingBlanks(name);
  for (int position = NearestPosition(name); position <= recordCount_; ++position) {
    const std::string_view key = Probe(position);
    if (CompareLetters(key, name) != 0) break;
    if (SameName(key, name)) {
      ReadAtPosition(position, record);
      return position;
    }
  }
  return 0;
}

int KeyedRecordFile::LookUpName(std::string_view text) const {
  text = TrimTrailingBlanks(text);
  const int first = NearestPosition(text);
  int best = 0;
  int bestRank = 0;
  for (int position = first; position <= recordCount_; ++position) {
    const std::string_view key = TrimTrailingBlanks(index_[position].Key());
    if (CompareLetters(key, text) != 0) break;
    // Rank 3 for identical bytes, 2 for SameName, 1 for letters alike. Only a strictly higher rank
    // replaces the best, so the first entry of the top rank wins. For the text NUÑEZ, a NUÑEZ
    // after a NúÑEZ is chosen.
    const int rank = key == text ? 3 : SameName(key, text) ? 2 : 1;
    if (rank > bestRank) {
      best = position;
      bestRank = rank;
    }
  }
  if (best != 0) return best;
  // The names that begin with the text follow one another from the first.
  if (first <= recordCount_ && StartsWithLetters(TrimTrailingBlanks(index_[first].Key()), text)) return first;
  return 0;
}

int KeyedRecordFile::NearestPosition(std::string_view name) const {
  if (params_.probeForm == ProbeForm::Trimmed) name = TrimTrailingBlanks(name);
  int low = 1;
  // high starts one past the end, so an empty index answers 1 and an index of three keys all below
  // name answers 4.
  int high = recordCount_ + 1;
  while (low < high) {
    int middle = (low + high) / 2;
    if (CompareLetters(Probe(middle), name) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void KeyedRecordFile::ReadAtPosition(int position, std::span<char> record) const {
  ReadRecord(index_[position].recordNumber, record);
}

int KeyedRecordFile::StoreNew(std::span<const char> record, const SortNotice& beforeSort) {
  // The new record's number and its position before the sort are both recordCount_ + 1. The count
  // must be below kMaxRecords, as record numbers are stored in 16 bits.
  file_.Write(recordCount_ + 1, record);
  ++recordCount_;
  index_.Resize(recordCount_);
  index_.Set(recordCount_, recordCount_, record);
  if (beforeSort) beforeSort();
  // Only the last entry is out of place here, which is the case Sort's binary insertion handles.
  SortIndex();
  return PositionOfRecord(recordCount_);
}

int KeyedRecordFile::StoreInPlace(int recordNumber, std::span<const char> record, const SortNotice& beforeSort) {
  file_.Write(recordNumber, record);
  const int position = PositionOfRecord(recordNumber);
  // A record number outside the index still has its record written; only the index is left as it
  // is.
  if (position == 0) return 0;
  // The key is the record's first kKeyLength bytes. When it is unchanged, neither the entry nor
  // the order changes, so the sort is skipped.
  if (index_[position].Key() == std::string_view(record.data(), kKeyLength)) return position;
  index_.Set(position, recordNumber, record);
  if (beforeSort) beforeSort();
  SortIndex();
  return PositionOfRecord(recordNumber);
}

int KeyedRecordFile::PositionOfRecord(int recordNumber) const {
  // A linear scan, since the index is ordered by key and not by record number.
  for (int position = 1; position <= recordCount_; ++position) {
    if (index_[position].recordNumber == recordNumber) return position;
  }
  return 0;
}

}  // namespace clubdex
