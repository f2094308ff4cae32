/*
 * Each FileIo call passes straight to the POSIX call that does the same job, returning its result
 * and leaving errno as that call set it. Tests derive from FileIo to make chosen calls fail.
 */
#include "FileIo.h"

#include <fcntl.h>
#include <unistd.h>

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

// A single shared instance, made on first use, is the default io argument in FileOps and
// FileSetSwap.
FileIo& FileIo::System() {
  static FileIo system;
  return system;
}

}  // namespace clubdex
