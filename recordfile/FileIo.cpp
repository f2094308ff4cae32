#include "FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace clubdex {

int FileIo::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileIo::PWrite(int fd, const void* bytes, size_t length, off_t offset) {
  return ::pwrite(fd, bytes, length, offset);
}

ssize_t FileIo::Write(int fd, const void* bytes, size_t length) { return ::write(fd, bytes, length); }

int FileIo::Sync(int fd) { return ::fsync(fd); }

int FileIo::DataSync(int fd) { return ::fdatasync(fd); }

int FileIo::Close(int fd) { return ::close(fd); }

int FileIo::Link(const char* from, const char* to) { return ::link(from, to); }

int FileIo::Rename(const char* from, const char* to) { return ::rename(from, to); }

int FileIo::Unlink(const char* path) { return ::unlink(path); }

int FileIo::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

ssize_t FileIo::CopyRange(int in, int out, size_t length) {
  ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, length, 0);
  if (copied >= 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)) {
    return copied;
  }
  std::array<char, 1 << 16> block;
  ssize_t got = ::read(in, block.data(), std::min(length, block.size()));
  if (got <= 0) return got;
  ssize_t put = ::write(out, block.data(), static_cast<size_t>(got));
  // What could not be written is read again next time.
  if (put >= 0 && put < got) ::lseek(in, put - got, SEEK_CUR);
  return put;
}

FileIo& FileIo::System() {
  static FileIo system;
  return system;
}

}  // namespace clubdex
