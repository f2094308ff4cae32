#include "ExportTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <random>

#include "CommandSignals.h"
#include "DataFilePath.h"
#include "Failure.h"
#include "FileOps.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// The open descriptor a name stands for (standard output, "/dev/fd/3"):
// written to as it is, since what such a link shows is no path to follow.
std::optional<int> DescriptorNamed(std::string_view target) {
  if (target == "-" || target == "/dev/stdout") return 1;
  if (target == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!target.starts_with(folder)) continue;
    std::string_view digits = target.substr(folder.size());
    int fd = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) return fd;
  }
  return std::nullopt;
}

// Whether this user may make and rename files in folder.
bool FolderTakesNewFiles(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string RandomSuffix() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += kLetters[device() % kLetters.size()];
  return suffix;
}

mode_t NewFilePermissions() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<ExportRefusal> ExportTarget::Check(std::string_view target,
                                                 const std::filesystem::path& dataDirectory) {
  if (DescriptorNamed(target)) return std::nullopt;
  const std::filesystem::path path{std::string(target)};
  if (target.empty()) return ExportRefusal{std::strerror(ENOENT)};
  if (auto suiteFile = SuiteFileAt(path, dataDirectory)) {
    return ExportRefusal{"is " + *suiteFile + ", a file Clubdex keeps; export to another file"};
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return ExportRefusal{std::strerror(errno)};
    const std::filesystem::path folder = RealDataFilePath(path).parent_path();
    if (!FolderTakesNewFiles(folder)) return ExportRefusal{std::strerror(errno)};
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode)) return ExportRefusal{std::strerror(EISDIR)};
  if (::access(path.c_str(), W_OK) != 0) return ExportRefusal{std::strerror(errno)};
  return std::nullopt;
}

ExportTarget::ExportTarget(std::string_view target, FileIo& io) : io_(io), shown_(target) {
  if (std::optional<int> fd = DescriptorNamed(target)) {
    way_ = Way::Descriptor;
    fd_ = *fd;
    return;
  }
  real_ = RealDataFilePath(std::filesystem::path(std::string(target)));
  struct stat status {};
  const bool exists = ::stat(real_.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    way_ = Way::Straight;
    OpenStraight(O_WRONLY);
    return;
  }
  permissions_ = exists ? status.st_mode & 07777 : NewFilePermissions();
  // A file the user may write in a folder the user may not: written in
  // place, as the shell would, since it cannot be replaced.
  if (exists && !FolderTakesNewFiles(real_.parent_path())) {
    way_ = Way::Straight;
    OpenStraight(O_WRONLY | O_TRUNC);
    return;
  }
  OpenTemporary();
}

ExportTarget::~ExportTarget() {
  if (way_ == Way::Descriptor) return;
  if (fd_ >= 0) io_.Close(fd_);
  if (!temporary_.empty()) {
    io_.Unlink(temporary_.c_str());
    CommandSignals::Forget();
  }
}

void ExportTarget::OpenStraight(int flags) {
  fd_ = io_.Open(real_.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0);
  if (fd_ < 0) Raise(errno);
}

void ExportTarget::OpenTemporary() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = real_;
    candidate += RandomSuffix();
    CommandSignals::RemoveOnSignal(candidate);
    fd_ = io_.Open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions_);
    if (fd_ >= 0) {
      temporary_ = candidate;
      // The umask must not narrow the permissions an existing file had.
      ::fchmod(fd_, permissions_);
      return;
    }
    CommandSignals::Forget();
    if (errno != EEXIST) Raise(errno);
  }
  Raise(EEXIST);
}

void ExportTarget::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = io_.Write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Raise(errno);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void ExportTarget::Finish() {
  if (way_ == Way::Descriptor) return;
  // A FIFO or a terminal has nothing to sync.
  if (io_.Sync(fd_) != 0 && errno != EINVAL && errno != EROFS) Raise(errno);
  Close();
  if (way_ != Way::Replace) return;
  if (io_.Rename(temporary_.c_str(), real_.c_str()) != 0) Raise(errno);
  temporary_.clear();
  CommandSignals::Forget();
  try {
    SyncDirectory(real_.parent_path(), io_);
  } catch (const Failure& failure) {
    throw Failure(failure.Code(), shown_, failure.Reason());
  }
}

void ExportTarget::Close() {
  int fd = fd_;
  fd_ = -1;
  if (io_.Close(fd) != 0) Raise(errno);
}

void ExportTarget::Raise(int error) const {
  throw Failure(FailureFromErrno(error), shown_ == "-" ? "standard output" : shown_, error);
}

}  // namespace clubdex
