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
#include "SuiteFiles.h"

namespace clubdex {

KeyedRecordFile::KeyedRecordFile(const std::filesystem::path& directory, RecordFileParams params,
                                 FileIo& io)
    : params_(std::move(params)),
      directory_(directory),
      realPath_(RealDataFilePath(directory / params_.fileName)),
      io_(io),
      file_(realPath_, params_.recordLength, io) {}

KeyedRecordFile::~KeyedRecordFile() { Release(); }

void KeyedRecordFile::Open() { file_.Open(); }

void KeyedRecordFile::OpenForReading() { file_.OpenForReading(); }

namespace {

// The lock file, never through a symbolic link: a planted link would make
// the programs create files wherever it points.
int OpenLockFile(const std::filesystem::path& lockPath, int flags) {
  return ::open(lockPath.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
}

}  // namespace

bool KeyedRecordFile::Lock() { return TakeHold(O_RDWR | O_CREAT, LOCK_EX); }

bool KeyedRecordFile::LockForReading() {
  if (lockFd_ >= 0) return true;
  const std::filesystem::path lockPath = LockPathFor(realPath_);
  int fd = OpenLockFile(lockPath, O_RDONLY);
  if (fd < 0 && errno == ENOENT) return TakeHold(O_RDWR | O_CREAT, LOCK_SH, true);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) return true;
  if (fd < 0) {
    int error = errno;
    throw Failure::FromErrno(error, ShownPath(lockPath));
  }
  return Hold(fd, LOCK_SH, lockPath);
}

bool KeyedRecordFile::TakeHold(int openFlags, int operation, bool readOnlyFolderIsFine) {
  if (lockFd_ >= 0) return true;
  const std::filesystem::path lockPath = LockPathFor(realPath_);
  int fd = OpenLockFile(lockPath, openFlags);
  if (fd < 0) {
    int error = errno;
    if (readOnlyFolderIsFine && (error == EACCES || error == EROFS)) return true;
    throw Failure::FromErrno(error, ShownPath(lockPath));
  }
  return Hold(fd, operation, lockPath);
}

bool KeyedRecordFile::Hold(int fd, int operation, const std::filesystem::path& lockPath) {
  if (::flock(fd, operation | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return false;
    throw Failure::FromErrno(error, ShownPath(lockPath));
  }
  lockFd_ = fd;
  return true;
}

void KeyedRecordFile::RecoverInterruptedWrites() {
  const std::filesystem::path importWork = ImportWorkPathFor(realPath_);
  struct stat status {};
  if (::lstat(importWork.c_str(), &status) == 0) {
    RemoveIfPresent(importWork, io_);
    SyncDirectory(RealDirectory(), io_);
  }
  if (!params_.purgeWorkName.empty()) RecoverInterruptedPurge(PurgeFilesOf(), io_);
}

PurgeFiles KeyedRecordFile::PurgeFilesOf() const {
  return PurgeFiles{
      .dataFolder = RealDirectory(),
      .workName = params_.purgeWorkName,
      .backupName = params_.purgeBackupName,
      .log = directory_ / params_.purgeLogName,
      .journal = directory_ / params_.purgeJournalName,
  };
}

namespace {

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a FIFO";
  if (S_ISCHR(mode)) return "Is a character device";
  if (S_ISBLK(mode)) return "Is a block device";
  if (S_ISSOCK(mode)) return "Is a socket";
  return "Is not a regular file";
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

DataFileFitness KeyedRecordFile::CheckFitness(FitnessCheck check) {
  struct stat data {};
  // A file still to be created is fit; a name that cannot be looked at is
  // left for Open to report with the system's reason.
  if (::stat(realPath_.c_str(), &data) != 0) return {};
  if (!S_ISREG(data.st_mode)) {
    return {DataFileFitness::Verdict::NotRegularFile, KindOfFile(data.st_mode)};
  }
  if (check == FitnessCheck::ForReading) return {};
  if (!params_.purgeBackupName.empty()) {
    std::filesystem::path backup = RealDirectory() / params_.purgeBackupName;
    struct stat other {};
    if (::lstat(backup.c_str(), &other) == 0 && SameFile(data, other)) {
      if (io_.Unlink(backup.c_str()) != 0) {
        int error = errno;
        throw Failure::FromErrno(error, ShownPath(backup));
      }
      --data.st_nlink;
    }
  }
  if (data.st_nlink > 1) {
    return {DataFileFitness::Verdict::OtherHardLinks,
            "Has " + std::to_string(data.st_nlink) + " names"};
  }
  return {};
}

void KeyedRecordFile::Release() {
  file_.Close();
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

void KeyedRecordFile::LoadIndex(std::span<char> record) {
  recordCount_ = static_cast<int>(std::min<std::int64_t>(file_.WholeRecords(), kMaxRecords));
  index_.Resize(recordCount_);
  file_.ReadSequence(1, recordCount_, [&](std::int64_t n, std::span<const char> bytes) {
    index_.Set(static_cast<int>(n), static_cast<int>(n), bytes);
    if (n == recordCount_) std::copy(bytes.begin(), bytes.end(), record.begin());
  });
  SortIndex();
}

std::string_view KeyedRecordFile::Probe(int position) const {
  std::string_view key = index_[position].Key();
  return params_.probeForm == ProbeForm::Trimmed ? TrimTrailingBlanks(key) : key;
}

// A binary search that stops only on the same name. (A search that also
// stopped on a key merely containing the name would miss SMITH beside
// SMITHSON.)
int KeyedRecordFile::FindByName(std::string_view name, std::span<char> record) const {
  if (params_.probeForm == ProbeForm::Trimmed) name = TrimTrailingBlanks(name);
  int low = 1;
  int high = recordCount_;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = CompareNames(name, Probe(middle));
    if (order == 0) {
      ReadAtPosition(middle, record);
      return middle;
    }
    if (order > 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return 0;
}

int KeyedRecordFile::NearestPosition(std::string_view name) const {
  if (params_.probeForm == ProbeForm::Trimmed) name = TrimTrailingBlanks(name);
  int low = 1;
  int high = recordCount_ + 1;
  while (low < high) {
    int middle = (low + high) / 2;
    if (CompareNames(Probe(middle), name) < 0) {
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

void KeyedRecordFile::Append(std::span<const char> record) {
  WriteRecord(recordCount_ + 1, record);
  ++recordCount_;
  index_.Resize(recordCount_);
  index_.Set(recordCount_, recordCount_, record);
}

}  // namespace clubdex
