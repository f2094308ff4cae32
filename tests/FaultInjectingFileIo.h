#pragma once

#include <fcntl.h>

#include <csignal>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "FileIo.h"

namespace clubdex::testing {

// Counts the file-system calls that change files and, at a chosen one, makes
// it fail with an errno or kills the process just before it happens, the way
// a power cut or kill -9 would. The log names each call and the file it
// acts on ("fsync /tmp/x/CdxFILT.DAT"), descriptors traced back to the path
// they were opened by.
class FaultInjectingFileIo : public FileIo {
 public:
  enum class Fault { None, Fail, Kill };

  void FailAt(int operation, int error) {
    fault_ = Fault::Fail;
    at_ = operation;
    error_ = error;
  }
  void KillAt(int operation) {
    fault_ = Fault::Kill;
    at_ = operation;
  }
  int Count() const { return count_; }
  const std::vector<std::string>& Log() const { return log_; }

  int Open(const char* path, int flags, mode_t mode) override {
    // A file opened only to be read back is not changed by it.
    if (!Step((flags & O_ACCMODE) == O_RDONLY ? "open-read" : "open", path)) return -1;
    int fd = FileIo::Open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  ssize_t PWrite(int fd, const void* bytes, size_t length, off_t offset) override {
    return Step("pwrite", PathOf(fd)) ? FileIo::PWrite(fd, bytes, length, offset) : -1;
  }
  ssize_t Write(int fd, const void* bytes, size_t length) override {
    return Step("write", PathOf(fd)) ? FileIo::Write(fd, bytes, length) : -1;
  }
  int Sync(int fd) override { return Step("fsync", PathOf(fd)) ? FileIo::Sync(fd) : -1; }
  int DataSync(int fd) override { return Step("fdatasync", PathOf(fd)) ? FileIo::DataSync(fd) : -1; }
  int Close(int fd) override {
    bool go = Step("close", PathOf(fd));
    paths_.erase(fd);
    int result = FileIo::Close(fd);  // a failed close still releases the descriptor
    return go ? result : -1;
  }
  int Link(const char* from, const char* to) override {
    return Step("link", to) ? FileIo::Link(from, to) : -1;
  }
  int Rename(const char* from, const char* to) override {
    return Step("rename", std::string(from) + " " + to) ? FileIo::Rename(from, to) : -1;
  }
  int Unlink(const char* path) override { return Step("unlink", path) ? FileIo::Unlink(path) : -1; }
  int Truncate(int fd, off_t length) override {
    return Step("ftruncate", PathOf(fd)) ? FileIo::Truncate(fd, length) : -1;
  }

 private:
  std::string PathOf(int fd) const {
    auto found = paths_.find(fd);
    return found == paths_.end() ? "fd " + std::to_string(fd) : found->second;
  }

  // False when this call is to fail.
  bool Step(const char* what, const std::string& path) {
    ++count_;
    log_.push_back(std::string(what) + " " + path);
    if (count_ != at_) return true;
    if (fault_ == Fault::Kill) ::raise(SIGKILL);
    if (fault_ == Fault::Fail) {
      errno = error_;
      return false;
    }
    return true;
  }

  Fault fault_ = Fault::None;
  int at_ = 0;
  int error_ = 0;
  int count_ = 0;
  std::vector<std::string> log_;
  std::map<int, std::string> paths_;
};

}  // namespace clubdex::testing
