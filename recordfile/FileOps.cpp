#include "FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Failure.h"

namespace clubdex {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

[[noreturn]] void RaiseFromErrno(const std::filesystem::path& path) {
  int error = errno;
  throw Failure::FromErrno(error, ShownPath(path));
}

void SyncDirectory(const std::filesystem::path& directory, FileIo& io) {
  int fd = io.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) RaiseFromErrno(directory);
  int result = io.Sync(fd);
  int error = errno;
  io.Close(fd);
  if (result != 0) {
    errno = error;
    RaiseFromErrno(directory);
  }
}

}  // namespace

SequentialWriter::SequentialWriter(const std::filesystem::path& path, Mode mode, FileIo& io)
    : io_(io), path_(path) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Truncate ? O_TRUNC : O_APPEND);
  fd_ = io_.Open(path.c_str(), flags, 0644);
  if (fd_ < 0) RaiseFromErrno(path_);
  buffer_.reserve(kBufferSize);
}

SequentialWriter::~SequentialWriter() {
  if (fd_ >= 0) io_.Close(fd_);
}

void SequentialWriter::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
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

void ReplaceFileKeepingBackup(const std::filesystem::path& directory, const std::string& fileName,
                              const std::string& workName, const std::string& backupName,
                              FileIo& io) {
  const std::filesystem::path file = directory / fileName;
  const std::filesystem::path work = directory / workName;
  const std::filesystem::path backup = directory / backupName;
  // A second name for the old file, rather than a rename, so that fileName
  // never goes missing; a file system without hard links gets the renames.
  if (io.Link(file.c_str(), backup.c_str()) != 0) {
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) RaiseFromErrno(backup);
    if (::access(backup.c_str(), F_OK) == 0) throw Failure::FromErrno(EEXIST, ShownPath(backup));
    if (io.Rename(file.c_str(), backup.c_str()) != 0) RaiseFromErrno(file);
  }
  SyncDirectory(directory, io);
  if (io.Rename(work.c_str(), file.c_str()) != 0) RaiseFromErrno(work);
  SyncDirectory(directory, io);
  if (io.Unlink(backup.c_str()) != 0) RaiseFromErrno(backup);
  SyncDirectory(directory, io);
}

}  // namespace clubdex
