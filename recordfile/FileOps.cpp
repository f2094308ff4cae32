/*
 * Writes, rereads and swaps in the suite's kept files; opening, writing, syncing, renaming and
 * removing go through a FileIo, while rereading uses pread and fstat directly. SequentialWriter
 * buffers bytes as a Digest follows them. Close flushes, fsyncs and closes, and CloseAndVerify
 * then has FileEndsWith reread from the start size and compare size and digest. DigestOfFile and
 * ReadKeptFilePart share one block reader. ReplaceFile and ReplaceFileKeepingBackup rename a work
 * file over a data file and sync the folder, so that the new name survives a crash.
 */
#include "FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <functional>
#include <vector>

#include "Failure.h"
#include "FileFailure.h"
#include "KeptFile.h"

namespace clubdex {

namespace {

// Buffered bytes reach the file in writes of at least 65536, save the last one at Close.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

SequentialWriter::SequentialWriter(const std::filesystem::path& path, Mode mode, FileIo& io,
                                   std::optional<mode_t> permissions)
    : io_(io), path_(path) {
  if (mode == Mode::CreateNew) RemoveIfPresent(path, io_);
  // value_or takes its argument already evaluated, so NewKeptFileMode is called even when
  // permissions are given.
  const mode_t made = permissions.value_or(NewKeptFileMode(path.parent_path()));
  fd_ = mode == Mode::CreateNew ? MakeKeptFile(path, O_WRONLY, made, io_) : OpenOrMakeKeptFile(path, O_WRONLY, made, io_);
  struct stat status {};
  if (::fstat(fd_, &status) != 0) RaiseFromErrno(path_);
  // For an appended file of 1200 bytes, writing starts at 1200 and CloseAndVerify checks from byte
  // 1200 on.
  startSize_ = status.st_size;
  if (::lseek(fd_, static_cast<off_t>(startSize_), SEEK_SET) < 0) RaiseFromErrno(path_);
  buffer_.reserve(kBufferSize);
}

// A writer dropped without Close, as when a Failure unwinds, only closes its descriptor; bytes
// still buffered are not written.
SequentialWriter::~SequentialWriter() {
  if (fd_ >= 0) io_.Close(fd_);
}

void SequentialWriter::Write(std::string_view bytes) {
  // The digest takes each byte as handed in, so after Flush it covers exactly what reached the
  // file.
  written_.Add(bytes);
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void SequentialWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t put = io_.Write(fd_, buffer_.data() + done, buffer_.size() - done);
    // A write cut by a signal is tried again; a short count carries on from where it stopped.
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) RaiseFromErrno(path_);
    done += static_cast<std::size_t>(put);
  }
  buffer_.clear();
}

void SequentialWriter::Close() {
  if (fd_ < 0) return;
  Flush();
  // The fsync comes before close, because closing alone does not make the data durable.
  if (io_.Sync(fd_) != 0) RaiseFromErrno(path_);
  int fd = fd_;
  // fd_ is cleared before close, so that neither a second Close nor the destructor retries a
  // failed close.
  fd_ = -1;
  if (io_.Close(fd) != 0) RaiseFromErrno(path_);
}

void SequentialWriter::CloseAndVerify(const std::string& subject) {
  Close();
  if (!FileEndsWith(path_, startSize_, written_, io_)) RaiseWrittenWrongly(subject);
}

bool FileEndsWith(const std::filesystem::path& path, std::int64_t from, const Digest& digest, FileIo& io) {
  const int fd = OpenKeptFile(path, O_RDONLY, 0, io);
  struct stat status {};
  // The size must be exactly the start plus what was written, so a file with extra bytes after
  // them fails too.
  bool fits = ::fstat(fd, &status) == 0 && status.st_size == from + digest.Length();
  Digest read;
  std::vector<char> block(1 << 18);
  off_t offset = static_cast<off_t>(from);
  while (fits) {
    ssize_t got = ::pread(fd, block.data(), block.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    // Zero ends the loop at the file's end; a failed read also stops it, and the length and digest
    // checks below then decide.
    if (got <= 0) break;
    read.Add(std::string_view(block.data(), static_cast<std::size_t>(got)));
    offset += got;
  }
  io.Close(fd);
  return fits && read.Length() == digest.Length() && read.Value() == digest.Value();
}

namespace {

// Hands the kept file's bytes to take, a block at a time, until take
// answers false or the file ends.
void ReadKeptFile(const std::filesystem::path& path, std::int64_t from, FileIo& io,
                  const std::function<bool(std::string_view)>& take) {
  const int fd = OpenKeptFile(path, O_RDONLY, 0, io);
  std::vector<char> block(1 << 18);
  for (off_t offset = static_cast<off_t>(from);;) {
    ssize_t got = ::pread(fd, block.data(), block.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // errno is saved across Close, which may overwrite it, so the Failure names the read's own
      // error.
      int error = errno;
      io.Close(fd);
      errno = error;
      RaiseFromErrno(path);
    }
    // When take answers false, reading stops early, as ReadKeptFilePart does once it holds longest
    // bytes.
    if (got == 0 || !take(std::string_view(block.data(), static_cast<std::size_t>(got)))) break;
    offset += got;
  }
  io.Close(fd);
}

}  // namespace

Digest DigestOfFile(const std::filesystem::path& path, FileIo& io) {
  Digest read;
  ReadKeptFile(path, 0, io, [&](std::string_view bytes) {
    read.Add(bytes);
    return true;
  });
  return read;
}

std::string ReadKeptFilePart(const std::filesystem::path& path, std::int64_t offset, std::size_t longest,
                             FileIo& io) {
  std::string text;
  // Nothing is read when nothing is asked for.
  if (longest == 0) return text;
  ReadKeptFile(path, offset, io, [&](std::string_view bytes) {
    // With longest 10 and a first block of 262144 bytes, substr keeps 10 and the lambda answers
    // false.
    text.append(bytes.substr(0, longest - text.size()));
    return text.size() < longest;
  });
  return text;
}

void RaiseWrittenWrongly(const std::string& subject) {
  throw Failure(FailureCode::DiskMediaError, subject, "could not be written correctly on this disk");
}

void SyncDirectory(const std::filesystem::path& directory, FileIo& io) {
  int fd = io.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) RaiseFromErrno(directory);
  int result = io.Sync(fd);
  // errno is taken before Close can change it.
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
  // A file already gone is no failure; any other unlink error is.
  if (io.Unlink(path.c_str()) != 0 && errno != ENOENT) RaiseFromErrno(path);
}

void ReplaceFile(const std::filesystem::path& directory, const std::string& fileName,
                 const std::string& workName, FileIo& io) {
  const std::filesystem::path file = directory / fileName;
  const std::filesystem::path work = directory / workName;
  // The rename swaps fileName in one step; a failure is reported under the work file's name.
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
    // EPERM, ENOTSUP and EMLINK are taken to mean that no hard link can be made; any other error,
    // EEXIST among them, is raised.
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) RaiseFromErrno(backup);
    // Without a link, a backup name that is already there is refused before anything changes, just
    // as the link would have refused it.
    if (::access(backup.c_str(), F_OK) == 0) throw Failure::FromErrno(EEXIST, ShownPath(backup));
  } else {
    // The second name is made durable before the rename, so a crash after the rename still leaves
    // the old file under backupName.
    SyncDirectory(directory, io);
  }
  ReplaceFile(directory, fileName, workName, io);
  if (!backedUp) return;
  // After the rename, backupName is the old file's only name, so unlinking it removes the old
  // file.
  if (io.Unlink(backup.c_str()) != 0) RaiseFromErrno(backup);
  SyncDirectory(directory, io);
}

}  // namespace clubdex
