#include "KeptFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Failure.h"
#include "FileFailure.h"

namespace clubdex {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a FIFO";
  if (S_ISCHR(mode)) return "Is a character device";
  if (S_ISBLK(mode)) return "Is a block device";
  if (S_ISSOCK(mode)) return "Is a socket";
  return "Is not a regular file";
}

[[noreturn]] void RefuseNotRegular(const std::filesystem::path& path, const char* kind) {
  throw NotARegularFile(path, kind);
}

std::string UserName(uid_t uid) {
  if (const struct passwd* entry = ::getpwuid(uid)) return entry->pw_name;
  return "user " + std::to_string(uid);
}

}  // namespace

NotARegularFile::NotARegularFile(const std::filesystem::path& path, std::string kind)
    : Failure(FailureCode::PathFileAccessError, ShownPath(path), "is not a regular file; remove it"),
      kind_(std::move(kind)) {}

void RefuseForeignLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return;
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
      throw Failure(FailureCode::PermissionDenied, ShownPath(current),
                    "is a symbolic link owned by " + UserName(status.st_uid) + "; remove it");
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) return;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
}

int OpenKeptFile(const std::filesystem::path& path, int flags, mode_t mode, FileIo& io) {
  RefuseForeignLinks(path);
  const int fd = io.Open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) {
    // A FIFO with no reader refuses a writer; a folder, any writer.
    if (errno == ENXIO) RefuseNotRegular(path, "Is a FIFO");
    if (errno == EISDIR) RefuseNotRegular(path, "Is a directory");
    RaiseFromErrno(path);
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    int error = errno;
    io.Close(fd);
    errno = error;
    RaiseFromErrno(path);
  }
  if (!S_ISREG(status.st_mode)) {
    io.Close(fd);
    RefuseNotRegular(path, KindOf(status.st_mode));
  }
  const int statusFlags = ::fcntl(fd, F_GETFL);
  if (statusFlags >= 0) ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
  return fd;
}

int OpenOrMakeKeptFile(const std::filesystem::path& path, int flags, mode_t mode, FileIo& io) {
  try {
    return OpenKeptFile(path, flags, 0, io);
  } catch (const Failure& failure) {
    if (failure.SystemError() != ENOENT) throw;
  }
  return MakeKeptFile(path, flags, mode, io);
}

int MakeKeptFile(const std::filesystem::path& path, int flags, mode_t mode, FileIo& io) {
  const int fd = OpenKeptFile(path, flags | O_CREAT | O_EXCL, mode, io);
  // The umask must not take from a file made for a group what the group needs.
  ::fchmod(fd, mode);
  return fd;
}

mode_t NewKeptFileMode(const std::filesystem::path& folder) {
  struct stat status {};
  const std::filesystem::path shown = folder.empty() ? std::filesystem::path(".") : folder;
  if (::stat(shown.c_str(), &status) == 0 && (status.st_mode & S_IWGRP) != 0) return 0660;
  return 0600;
}

void TakeModeAndOwnerOf(int fd, const struct stat& status) {
  // Root, or a member of the file's group, may give the file its owner and
  // group; anyone else keeps theirs, which is then the same.
  if (::fchown(fd, status.st_uid, status.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
  ::fchmod(fd, status.st_mode & 07777);
}

}  // namespace clubdex
