#include "PurgeJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

#include "FileFailure.h"
#include "FileOps.h"

namespace clubdex {

namespace {

constexpr std::string_view kJournalWord = "log-size ";
// The log did not exist before the purge made it.
constexpr std::string_view kNoLog = "log-absent\n";
constexpr std::int64_t kAbsent = -1;

bool Exists(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The log size a journal notes; nothing when there is no journal. A journal
// that cannot be read as one undoes nothing.
std::optional<std::int64_t> ReadJournal(const std::filesystem::path& journal, bool& present) {
  present = false;
  int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    present = true;
    return std::nullopt;
  }
  present = true;
  std::array<char, 64> text{};
  ssize_t got = ::read(fd, text.data(), text.size());
  ::close(fd);
  std::string_view content(text.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  if (content == kNoLog) return kAbsent;
  if (!content.starts_with(kJournalWord)) return std::nullopt;
  content.remove_prefix(kJournalWord.size());
  std::int64_t size = -1;
  auto [end, error] = std::from_chars(content.data(), content.data() + content.size(), size);
  if (error != std::errc() || size < 0 || end == content.data() || *end != '\n') return std::nullopt;
  return size;
}

// Cuts the log back to size, or removes it where the purge made it; a log
// already no longer is left alone.
void CutLogBack(const std::filesystem::path& log, std::int64_t size, FileIo& io) {
  if (size == kAbsent) {
    RemoveIfPresent(log, io);
    SyncDirectory(log.parent_path(), io);
    return;
  }
  int fd = io.Open(log.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return;
    RaiseFromErrno(log);
  }
  struct stat status {};
  bool longer = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > size;
  if (longer && (io.Truncate(fd, static_cast<off_t>(size)) != 0 || io.Sync(fd) != 0)) {
    int error = errno;
    io.Close(fd);
    errno = error;
    RaiseFromErrno(log);
  }
  if (io.Close(fd) != 0) RaiseFromErrno(log);
}

}  // namespace

void BeginPurgeJournal(const PurgeFiles& files, std::optional<std::int64_t> logSize, FileIo& io) {
  SequentialWriter journal(files.journal, SequentialWriter::Mode::CreateNew, io);
  journal.Write(logSize ? std::string(kJournalWord) + std::to_string(*logSize) + "\n" : std::string(kNoLog));
  journal.Close();
  SyncDirectory(files.journal.parent_path(), io);
}

void EndPurgeJournal(const PurgeFiles& files, FileIo& io) {
  RemoveIfPresent(files.journal, io);
  SyncDirectory(files.journal.parent_path(), io);
}

void RecoverInterruptedPurge(const PurgeFiles& files, FileIo& io) {
  const std::filesystem::path work = files.dataFolder / files.workName;
  bool journalPresent = false;
  std::optional<std::int64_t> logSize = ReadJournal(files.journal, journalPresent);
  if (!journalPresent) {
    if (!Exists(work)) return;
    RemoveIfPresent(work, io);
    SyncDirectory(files.dataFolder, io);
    return;
  }
  if (Exists(work)) {
    if (logSize) CutLogBack(files.log, *logSize, io);
    RemoveIfPresent(work, io);
  }
  // With a journal, the backup name can only be the purge's own.
  RemoveIfPresent(files.dataFolder / files.backupName, io);
  SyncDirectory(files.dataFolder, io);
  EndPurgeJournal(files, io);
}

}  // namespace clubdex
