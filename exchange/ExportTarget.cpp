#include "ExportTarget.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "CommandSignals.h"
#include "DataFilePath.h"
#include "Failure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// The number text is made of, digits only.
std::optional<int> NumberIn(std::string_view digits) {
  int number = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return number;
}

// The open descriptor a name stands for (standard output, "/dev/fd/3",
// this process's own "/proc/PID/fd/3"): written to as it is, since what
// such a link shows is no path to follow.
std::optional<int> DescriptorNamed(std::string_view target) {
  if (target == "-" || target == "/dev/stdout") return 1;
  if (target == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (target.starts_with(folder)) return NumberIn(target.substr(folder.size()));
  }
  constexpr std::string_view kProc = "/proc/";
  constexpr std::string_view kFd = "/fd/";
  if (!target.starts_with(kProc)) return std::nullopt;
  const std::string_view rest = target.substr(kProc.size());
  const std::size_t fdFolder = rest.find(kFd);
  if (fdFolder == std::string_view::npos || NumberIn(rest.substr(0, fdFolder)) != ::getpid()) return std::nullopt;
  return NumberIn(rest.substr(fdFolder + kFd.size()));
}

bool SameNameOnFat(std::string_view one, std::string_view other) {
  return std::equal(one.begin(), one.end(), other.begin(), other.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The suite's file whose name fileName bears, in whatever folder: another
// team's roster, its lock or a purge's journal is no more an export's to
// replace than ours. Names are compared as a FAT folder compares them.
std::optional<std::string> SuiteFileNamed(std::string_view fileName) {
  std::vector<std::filesystem::path> names;
  for (const char* dataFile : {kRosterDataFile, kCommentsDataFile}) {
    names.insert(names.end(), {dataFile, LockPathFor(dataFile), ImportWorkPathFor(dataFile)});
  }
  for (const char* file : {kDeletedFile, kPurgeWorkFile, kPurgeBackupFile, kPurgeJournalFile}) names.emplace_back(file);
  for (const std::filesystem::path& name : names) {
    if (SameNameOnFat(fileName, name.filename().string())) return name.filename().string();
  }
  return std::nullopt;
}

// Whether a program holds path as its lock, as the programs take one: a
// running screen program or import holds it whole, so even a shared hold is
// then refused. The file is never created and a link is not followed; a
// FIFO is not opened at all, since a reader coming and going would let a
// waiting writer in and then leave it writing into nothing.
bool HeldByAProgram(const std::filesystem::path& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  const bool held = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
                    errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// Why the file at path, by the name it is reached by and the one its links
// lead to, is not an export's to replace.
std::optional<ExportRefusal> OthersFile(const std::filesystem::path& named, const std::filesystem::path& real) {
  for (const std::filesystem::path& name : {named, real}) {
    if (auto suiteFile = SuiteFileNamed(name.filename().string())) {
      return ExportRefusal{"has the name of " + *suiteFile + ", a file Clubdex keeps; export to another name"};
    }
  }
  if (HeldByAProgram(real) || HeldByAProgram(LockPathFor(real))) {
    return ExportRefusal{"is in use by another program; export to another file"};
  }
  return std::nullopt;
}

// A descriptor is written as it is; what it has open must still be none of
// the suite's files, as "--export - >>ClubdexM.Dat" or a lock handed on
// as descriptor 3 would have it.
std::optional<ExportRefusal> CheckDescriptor(int fd, const std::filesystem::path& dataDirectory) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return ExportRefusal{std::strerror(errno)};
  if (auto suiteFile = SuiteFileWithStatus(status, dataDirectory)) {
    return ExportRefusal{"is " + *suiteFile + ", a file Clubdex keeps; export to another file"};
  }
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  std::error_code error;
  const std::filesystem::path open =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  if (error || !open.is_absolute()) return std::nullopt;
  return OthersFile(open, open);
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


}  // namespace

std::optional<ExportRefusal> ExportTarget::Check(std::string_view target,
                                                 const std::filesystem::path& dataDirectory) {
  if (std::optional<int> fd = DescriptorNamed(target)) return CheckDescriptor(*fd, dataDirectory);
  const std::filesystem::path path{std::string(target)};
  if (target.empty()) return ExportRefusal{std::strerror(ENOENT)};
  if (auto suiteFile = SuiteFileAt(path, dataDirectory)) {
    return ExportRefusal{"is " + *suiteFile + ", a file Clubdex keeps; export to another file"};
  }
  if (auto refusal = OthersFile(path, RealDataFilePath(path))) return refusal;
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
  // An export holds the players' addresses and phones as the data file does.
  permissions_ = exists ? status.st_mode & 07777 : NewKeptFileMode(real_.parent_path());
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
  written_.Add(bytes);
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
  if (!FileEndsWith(temporary_, 0, written_, io_)) RaiseWrittenWrongly(shown_);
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
