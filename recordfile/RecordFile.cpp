/*
 * Implements RecordFile over one descriptor opened through the KeptFile routines. Reads and writes
 * are addressed by record number from 1, at offset (n-1)*L. All reads go through ReadAt, which
 * stops short only at end of file; callers pad the shortfall with blanks or count only whole
 * records. Writes loop until every byte is written and then data-sync. Each open closes any
 * earlier descriptor first.
 */
#include "RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "Failure.h"
#include "FileFailure.h"
#include "KeptFile.h"

namespace clubdex {

namespace {

constexpr std::int64_t kBlockBytes = 256 * 1024;

// Reads up to length bytes at offset; fewer only at the end of the file.
std::size_t ReadAt(int fd, const std::filesystem::path& path, char* buffer, std::size_t length,
                   off_t offset) {
  std::size_t done = 0;
  while (done < length) {
    // pread leaves the file offset alone and retries on EINTR; a return of 0 is end of file.
    ssize_t got = ::pread(fd, buffer + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseFromErrno(path);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path path, std::size_t recordLength, FileIo& io)
    : path_(std::move(path)), recordLength_(recordLength), io_(io) {}

RecordFile::~RecordFile() { Close(); }

void RecordFile::Open() {
  Close();
  // The file is created if absent, with a mode from NewKeptFileMode for its folder.
  fd_ = OpenOrMakeKeptFile(path_, O_RDWR, NewKeptFileMode(path_.parent_path()), io_);
}

bool RecordFile::OpenIfPresent() {
  try {
    Open(O_RDWR);
  } catch (const Failure& failure) {
    // Only a missing file becomes false; every other failure propagates.
    if (failure.SystemError() == ENOENT) return false;
    throw;
  }
  return true;
}

void RecordFile::OpenForReading() { Open(O_RDONLY); }

void RecordFile::Open(int flags) {
  Close();
  fd_ = OpenKeptFile(path_, flags, 0, io_);
}

struct stat RecordFile::Status() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) RaiseFromErrno(path_);
  return status;
}

void RecordFile::Close() {
  if (fd_ >= 0) io_.Close(fd_);
  fd_ = -1;
}

std::int64_t RecordFile::WholeRecords() const {
  // Integer division drops a partial record: a 1000-byte file with L=96 has 10 records, and 40
  // bytes are ignored.
  return static_cast<std::int64_t>(Status().st_size) / static_cast<std::int64_t>(recordLength_);
}

void RecordFile::Read(std::int64_t n, std::span<char> record) const {
  off_t offset = static_cast<off_t>((n - 1) * static_cast<std::int64_t>(recordLength_));
  std::size_t done = ReadAt(fd_, path_, record.data(), recordLength_, offset);
  std::fill(record.begin() + done, record.begin() + recordLength_, ' ');
}

void RecordFile::Write(std::int64_t n, std::span<const char> record) {
  // record must hold at least L bytes; any bytes beyond L are not written.
  WriteMany(n, record.first(recordLength_));
}

void RecordFile::WriteMany(std::int64_t first, std::span<const char> records) {
  std::size_t done = 0;
  off_t offset = static_cast<off_t>((first - 1) * static_cast<std::int64_t>(recordLength_));
  while (done < records.size()) {
    ssize_t put = io_.PWrite(fd_, records.data() + done, records.size() - done,
                             offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) RaiseFromErrno(path_);
    done += static_cast<std::size_t>(put);
  }
  // The sync runs once, after all bytes are written.
  if (io_.DataSync(fd_) != 0) RaiseFromErrno(path_);
}

std::int64_t RecordFile::ReadBlock(std::int64_t first, std::span<char> records) const {
  off_t offset = static_cast<off_t>((first - 1) * static_cast<std::int64_t>(recordLength_));
  // A partial record before end of file is not counted.
  return static_cast<std::int64_t>(ReadAt(fd_, path_, records.data(), records.size(), offset) / recordLength_);
}

std::size_t RecordFile::ReadBytes(std::int64_t offset, std::span<char> bytes) const {
  return ReadAt(fd_, path_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
}

void RecordFile::ReadSequence(
    std::int64_t first, std::int64_t count,
    const std::function<void(std::int64_t, std::span<const char>)>& visit) const {
  // A block that stays in the cache while its records are visited.
  const std::int64_t recordsPerBlock =
      std::clamp<std::int64_t>(count, 1, std::max<std::int64_t>(1, kBlockBytes / static_cast<std::int64_t>(recordLength_)));
  std::vector<char> block(static_cast<std::size_t>(recordsPerBlock) * recordLength_);
  for (std::int64_t start = first; start < first + count; start += recordsPerBlock) {
    std::int64_t inBlock = std::min(recordsPerBlock, first + count - start);
    std::size_t wanted = static_cast<std::size_t>(inBlock) * recordLength_;
    off_t offset = static_cast<off_t>((start - 1) * static_cast<std::int64_t>(recordLength_));
    std::size_t done = ReadAt(fd_, path_, block.data(), wanted, offset);
    // A short read at end of file is padded with blanks, so visit always gets L bytes.
    std::fill(block.begin() + done, block.begin() + wanted, ' ');
    for (std::int64_t i = 0; i < inBlock; ++i) {
      visit(start + i, std::span<const char>(block.data() + i * recordLength_, recordLength_));
    }
  }
}

}  // namespace clubdex
