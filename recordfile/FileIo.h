#pragma once

#include <sys/types.h>

namespace clubdex {

// The system calls that create, write, sync, rename or remove data files,
// behind one object so that tests can make any single one of them fail or
// stop the process there. Each returns what the system call returns and
// leaves errno set the same way.
class FileIo {
 public:
  virtual ~FileIo() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t PWrite(int fd, const void* bytes, size_t length, off_t offset);
  virtual ssize_t Write(int fd, const void* bytes, size_t length);
  virtual int Sync(int fd);      // fsync
  virtual int DataSync(int fd);  // fdatasync
  virtual int Close(int fd);
  virtual int Link(const char* from, const char* to);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  virtual int Truncate(int fd, off_t length);  // ftruncate

  // The plain system calls.
  static FileIo& System();
};

}  // namespace clubdex
