#include "FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Failure.h"
#include "FileFailure.h"

namespace clubdex {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Appending writes from the end the file had when opened rather than with
// O_APPEND, which some FAT drivers refuse; the data file's lock keeps any
// other writer of the suite away meanwhile.
int OpenFlags(SequentialWriter::Mode mode) {
  constexpr int kAlways = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  return mode == SequentialWriter::Mode::CreateNew ? kAlways | O_EXCL : kAlways;
}

}  // namespace

SequentialWriter::SequentialWriter(const std::filesystem::path& path, Mode mode, FileIo& io,
                                   mode_t permissions)
    : io_(io), path_(path) {
  if (mode == Mode::CreateNew) RemoveIfPresent(path, io_);
  fd_ = io_.Open(path.c_str(), OpenFlags(mode), permissions);
  if (fd_ < 0) RaiseFromErrno(path_);
  struct stat status {};
  if (::fstat(fd_, &status) != 0) RaiseFromErrno(path_);
  // A FIFO or device under the name would take the bytes and keep nothing.
  if (!S_ISREG(status.st_mode)) {
    throw Failure(FailureCode::PathFileAccessError, ShownPath(path_), "Is not a regular file");
  }
  startSize_ = status.st_size;
  if (::lseek(fd_, static_cast<off_t>(startSize_), SEEK_SET) < 0) RaiseFromErrno(path_);
  buffer_.reserve(kBufferSize);
}

SequentialWriter::~SequentialWriter() {
  if (fd_ >= 0) io_.Close(fd_);
}

void SequentialWriter::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void SequentialWriter::CopyFrom(int in, std::int64_t length) {
  Flush();
  while (length > 0) {
    ssize_t copied = io_.CopyRange(in, fd_, static_cast<std::size_t>(length));
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) RaiseFromErrno(path_);
    // The source ended early: it shrank under us, which the lock forbids.
    if (copied == 0) throw Failure(FailureCode::DeviceIOError, ShownPath(path_), "Input ended early");
    length -= copied;
  }
}

void SequentialWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t put = io_.Write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) RaiseFromErrno(path_);
    done += static_cast<std::size_t>(put);
  }
  buffer_.clear();
}

void SequentialWriter::Close() {
  if (fd_ < 0) return;
  Flush();
  if (io_.Sync(fd_) != 0) RaiseFromErrno(path_);
  int fd = fd_;
  fd_ = -1;
  if (io_.Close(fd) != 0) RaiseFromErrno(path_);
}

mode_t PermissionsOf(const std::filesystem::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0644;
}

void SyncDirectory(const std::filesystem::path& directory, FileIo& io) {
  int fd = io.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) RaiseFromErrno(directory);
  int result = io.Sync(fd);
  int error = errno;
  io.Close(fd);
  // Some file systems (FUSE ones among them) cannot sync a folder; their
  // renames are as durable as they will ever be.
  if (result != 0 && error != EINVAL && error != ENOTSUP) {
    errno = error;
    RaiseFromErrno(directory);
  }
}

void RemoveIfPresent(const std::filesystem::path& path, FileIo& io) {
  if (io.Unlink(path.c_str()) != 0 && errno != ENOENT) RaiseFromErrno(path);
}

void ReplaceFile(const std::filesystem::path& directory, const std::string& fileName,
                 const std::string& workName, FileIo& io) {
  const std::filesystem::path file = directory / fileName;
  const std::filesystem::path work = directory / workName;
  if (io.Rename(work.c_str(), file.c_str()) != 0) RaiseFromErrno(work);
  SyncDirectory(directory, io);
}

void ReplaceFileKeepingBackup(const std::filesystem::path& directory, const std::string& fileName,
                              const std::string& workName, const std::string& backupName,
                              FileIo& io) {
  const std::filesystem::path file = directory / fileName;
  const std::filesystem::path backup = directory / backupName;
  // A second name for the old file, rather than a rename, so that fileName
  // never goes missing.
  bool backedUp = io.Link(file.c_str(), backup.c_str()) == 0;
  if (!backedUp) {
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) RaiseFromErrno(backup);
    if (::access(backup.c_str(), F_OK) == 0) throw Failure::FromErrno(EEXIST, ShownPath(backup));
  } else {
    SyncDirectory(directory, io);
  }
  ReplaceFile(directory, fileName, workName, io);
  if (!backedUp) return;
  if (io.Unlink(backup.c_str()) != 0) RaiseFromErrno(backup);
  SyncDirectory(directory, io);
}

}  // namespace clubdex
