/*
 * Writes, reads and acts on the journal that makes a purge's two changes happen together or not at
 * all: the work file renamed over the data file, and the purged lines appended to the log.
 * PurgeJournalText turns a PurgeIntent into text ending in its own digest, and ParsePurgeJournal
 * accepts only text that matches that digest and turns back into the same bytes. BeginPurgeJournal
 * puts the journal in place before the log is touched; AddPurgedLines appends to the log;
 * EndPurgeJournal removes the journal. RecoverInterruptedPurge uses TookEffect to choose between
 * finishing the log and undoing the purge. Whenever the log holds anything else, it refuses by
 * throwing.
 */
#include "PurgeJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "Digest.h"
#include "Failure.h"
#include "FieldReader.h"
#include "FileFailure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// ParsePurgeJournal requires the text to begin with exactly this line.
constexpr std::string_view kHeading = "Clubdex purge journal 2\n";

// A journal is never longer than this: the lines of every record the index
// holds, and its few fields.
constexpr std::size_t kLongestJournal = 64 << 20;

// Device, inode and size, space-separated; ReadIdentity reads them back in this order.
std::string IdentityText(const FileIdentity& identity) {
  return std::to_string(identity.device) + " " + std::to_string(identity.inode) + " " + std::to_string(identity.size);
}

// The last field ends at after: a space before the work digest, a newline elsewhere. A negative
// size is rejected.
bool ReadIdentity(FieldReader& reader, FileIdentity& identity, char after) {
  return reader.Read(identity.device, ' ') && reader.Read(identity.inode, ' ') && reader.Read(identity.size, after) &&
         identity.size >= 0;
}

std::string JournalBody(const PurgeIntent& intent) {
  const std::string log = intent.log.string();
  std::string text(kHeading);
  // The path is preceded by its byte length so it is read back by count, not by separator, and may
  // hold spaces or newlines. For example, "/a/DELETED.DTA" is written as "log 14 /a/DELETED.DTA".
  text += "log " + std::to_string(log.size()) + " " + log + "\n";
  text += intent.logBefore ? "log-before " + IdentityText(*intent.logBefore) + "\n" : "log-before absent\n";
  text += "old " + IdentityText(intent.oldData) + "\n";
  text += "work " + IdentityText(intent.work) + " " + HexText(intent.workDigest) + "\n";
  text += "lines " + std::to_string(intent.lines.size()) + "\n";
  text += intent.lines;
  return text;
}

// Throws instead of acting and leaves the journal in place, so each later recovery meets the same
// journal again.
[[noreturn]] void RefuseJournal(const std::filesystem::path& journal, const std::string& why) {
  throw Failure(FailureCode::PathFileAccessError, ShownPath(journal),
                why + "; it is left as it was: see that DELETED.DTA and the data file are as they should be, "
                      "then remove it");
}

bool Exists(const std::filesystem::path& path) {
  struct stat status {};
  // lstat, so a dangling link still counts as present.
  return ::lstat(path.c_str(), &status) == 0;
}

// The bytes of a kept file from offset on, or nothing when it is not there.
std::optional<std::string> ReadFrom(const std::filesystem::path& path, std::int64_t offset, FileIo& io,
                                    std::size_t longest = kLongestJournal) {
  if (!Exists(path)) return std::nullopt;
  return ReadKeptFilePart(path, offset, longest, io);
}

std::int64_t SizeOf(const std::filesystem::path& path) {
  struct stat status {};
  // -1 when stat fails, including for a missing file; callers read a negative size as no file.
  return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Whether the data file is now the purge's work file.
bool TookEffect(const PurgeFiles& files, const PurgeIntent& intent, FileIo& io) {
  struct stat status {};
  if (::stat(files.dataFile.c_str(), &status) != 0) return false;
  const FileIdentity now = IdentityOf(status);
  // Same device, inode and size: the rename happened.
  if (now == intent.work) return true;
  if (now.size != intent.work.size) return false;
  // Where identities differ but sizes match, the whole file's digest decides; this covers file
  // systems without lasting inode numbers.
  std::optional<std::string> bytes = ReadFrom(files.dataFile, 0, io, static_cast<std::size_t>(now.size));
  return bytes && DigestOf(*bytes) == intent.workDigest;
}

// What undoing the purge does to the log, decided before anything is
// changed: a recovery that refuses must leave every file as it was.
enum class LogCut { None, Truncate, Remove };

// Decides everything before any file changes, and throws if the log can't be trusted. It reads at
// most one byte more than the purge could have added. With 100 bytes noted and 40 bytes of lines,
// a 141-byte log gives a 41-byte tail that is no prefix, so the log is refused. A 120-byte log
// gives a 20-byte prefix, so it is truncated back to 100.
LogCut PlanLogCut(const PurgeFiles& files, const PurgeIntent& intent, FileIo& io) {
  const std::int64_t before = intent.LogSizeBefore();
  const std::int64_t now = SizeOf(intent.log);
  if (now < 0) return LogCut::None;
  if (now < before) RefuseJournal(files.Journal(), ShownPath(intent.log) + " is shorter than when the purge began");
  std::optional<std::string> tail = ReadFrom(intent.log, before, io, intent.lines.size() + 1);
  if (!tail || !std::string_view(intent.lines).starts_with(*tail)) {
    RefuseJournal(files.Journal(), ShownPath(intent.log) + " holds lines this purge did not write");
  }
  // With no log before the purge, everything in the file is a prefix of the purge's lines, so the
  // whole file goes.
  if (!intent.logBefore) return LogCut::Remove;
  return tail->empty() ? LogCut::None : LogCut::Truncate;
}

void CutLogBack(const PurgeIntent& intent, LogCut cut, FileIo& io) {
  if (cut == LogCut::Remove) {
    RemoveIfPresent(intent.log, io);
    SyncDirectory(intent.log.parent_path(), io);
    return;
  }
  if (cut == LogCut::None) return;
  const int fd = OpenKeptFile(intent.log, O_WRONLY, 0, io);
  if (io.Truncate(fd, static_cast<off_t>(intent.LogSizeBefore())) != 0 || io.Sync(fd) != 0) {
    // errno is saved across Close so the error raised is the truncate's or sync's, not the
    // close's.
    int error = errno;
    io.Close(fd);
    errno = error;
    RaiseFromErrno(intent.log);
  }
  if (io.Close(fd) != 0) RaiseFromErrno(intent.log);
}

void MakeSureLinesAreLogged(const PurgeFiles& files, const PurgeIntent& intent, FileIo& io) {
  if (intent.lines.empty()) return;
  const std::int64_t before = intent.LogSizeBefore();
  const std::int64_t now = SizeOf(intent.log);
  // The log is still at its noted size, or it is absent and was absent before: the lines were
  // never added, so they are added now.
  if (now == before || (now < 0 && !intent.logBefore)) {
    AddPurgedLines(intent, io);
    return;
  }
  std::optional<std::string> tail = ReadFrom(intent.log, before, io, intent.lines.size() + 1);
  // Any other state must be exactly the lines after the noted size; a partial or extra tail is
  // refused, not completed.
  if (now < before || !tail || *tail != intent.lines) {
    RefuseJournal(files.Journal(), ShownPath(intent.log) + " does not hold the lines of the purge that took effect");
  }
}

// The old file's second name, made for the swap; any other file of that
// name is not the purge's to remove.
void RemoveBackupName(const PurgeFiles& files, const PurgeIntent& intent, FileIo& io) {
  struct stat backup {};
  if (::lstat(files.Backup().c_str(), &backup) != 0) return;
  struct stat data {};
  const bool secondName = ::stat(files.dataFile.c_str(), &data) == 0 && data.st_dev == backup.st_dev &&
                          data.st_ino == backup.st_ino;
  const FileIdentity identity = IdentityOf(backup);
  const bool oldFile = identity.device == intent.oldData.device && identity.inode == intent.oldData.inode;
  // Removed only if the backup is another name of the current data file, or is the old data file
  // by device and inode.
  if (secondName || oldFile) RemoveIfPresent(files.Backup(), io);
}

void AppendInPlace(const PurgeIntent& intent, FileIo& io) {
  SequentialWriter log(intent.log, SequentialWriter::Mode::Append, io);
  // Lines go only directly after the size the journal noted; a log that grew or shrank meanwhile
  // is refused.
  if (log.StartSize() != intent.LogSizeBefore()) {
    throw Failure(FailureCode::DeviceIOError, ShownPath(intent.log), "changed while the purge ran");
  }
  log.Write(intent.lines);
  log.CloseAndVerify(ShownPath(intent.log));
}

void AppendThroughCopy(const PurgeIntent& intent, FileIo& io) {
  struct stat status {};
  if (::stat(intent.log.c_str(), &status) != 0) RaiseFromErrno(intent.log);
  // Reads at most the noted size, then resize drops nothing but guards the exact length; fewer
  // bytes means the log changed.
  std::optional<std::string> old = ReadFrom(intent.log, 0, io, static_cast<std::size_t>(intent.LogSizeBefore()));
  if (!old || static_cast<std::int64_t>(old->size()) < intent.LogSizeBefore()) {
    throw Failure(FailureCode::DeviceIOError, ShownPath(intent.log), "changed while the purge ran");
  }
  old->resize(static_cast<std::size_t>(intent.LogSizeBefore()));
  const std::filesystem::path copyPath = WorkPathFor(intent.log);
  // The copy keeps the log's permission bits. A stale copy at this name is removed by
  // RecoverInterruptedPurge.
  SequentialWriter copy(copyPath, SequentialWriter::Mode::CreateNew, io, status.st_mode & 07777);
  copy.Write(*old);
  copy.Write(intent.lines);
  copy.CloseAndVerify(ShownPath(intent.log));
  if (io.Rename(copyPath.c_str(), intent.log.c_str()) != 0) RaiseFromErrno(intent.log);
}

}  // namespace

FileIdentity IdentityOf(const struct stat& status) {
  // Casts to fixed widths so identities compare and print alike whatever the platform's stat
  // types.
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_size)};
}

std::string PurgeJournalText(const PurgeIntent& intent) {
  std::string text = JournalBody(intent);
  // The digest covers every byte before "sum ", written in hex.
  text += "sum " + HexText(DigestOf(text)) + "\n";
  return text;
}

std::optional<PurgeIntent> ParsePurgeJournal(std::string_view text) {
  // The last "sum " is taken, since the lines themselves may contain that word.
  const std::size_t sum = text.rfind("sum ");
  if (sum == std::string_view::npos) return std::nullopt;
  FieldReader tail(text.substr(sum));
  std::uint64_t digest = 0;
  if (!tail.Word("sum ") || !tail.Read(digest, '\n', 16) || !tail.AtEnd()) return std::nullopt;
  if (DigestOf(text.substr(0, sum)) != digest) return std::nullopt;
  FieldReader reader(text.substr(0, sum));
  PurgeIntent intent;
  std::size_t length = 0;
  std::string log;
  if (!reader.Word(kHeading) || !reader.Word("log ") || !reader.Read(length, ' ') || !reader.Bytes(length, log) ||
      !reader.Word("\nlog-before ")) {
    return std::nullopt;
  }
  // Only an absolute log path is accepted.
  if (log.empty() || log.front() != '/') return std::nullopt;
  intent.log = log;
  if (!reader.Word("absent\n")) {
    FileIdentity before;
    if (!ReadIdentity(reader, before, '\n')) return std::nullopt;
    intent.logBefore = before;
  }
  if (!reader.Word("old ") || !ReadIdentity(reader, intent.oldData, '\n') || !reader.Word("work ") ||
      !ReadIdentity(reader, intent.work, ' ') || !reader.Read(intent.workDigest, '\n', 16) || !reader.Word("lines ") ||
      !reader.Read(length, '\n') || !reader.Bytes(length, intent.lines) || !reader.AtEnd()) {
    return std::nullopt;
  }
  // Only the form this program writes, to the byte.
  if (PurgeJournalText(intent) != text) return std::nullopt;
  return intent;
}

void BeginPurgeJournal(const PurgeFiles& files, const PurgeIntent& intent, FileIo& io) {
  const std::filesystem::path journal = files.Journal();
  const std::filesystem::path work = WorkPathFor(journal);
  SequentialWriter writer(work, SequentialWriter::Mode::CreateNew, io);
  writer.Write(PurgeJournalText(intent));
  writer.CloseAndVerify(ShownPath(journal));
  // The journal appears only by rename, so a crash leaves either no journal or a whole one, plus
  // at most a .new file that recovery removes.
  if (io.Rename(work.c_str(), journal.c_str()) != 0) RaiseFromErrno(journal);
  // Syncing the folder makes the rename durable before the log is touched.
  SyncDirectory(files.Folder(), io);
}

void EndPurgeJournal(const PurgeFiles& files, FileIo& io) {
  RemoveIfPresent(files.Journal(), io);
  SyncDirectory(files.Folder(), io);
}

void AddPurgedLines(const PurgeIntent& intent, FileIo& io) {
  try {
    AppendInPlace(intent, io);
  } catch (const Failure& failure) {
    // The copy fallback is used only for EPERM and only when a log existed before; with no old log
    // there is nothing to copy.
    if (failure.SystemError() != EPERM || !intent.logBefore) throw;
    AppendThroughCopy(intent, io);
  }
  // Makes a newly created log or a renamed copy durable.
  SyncDirectory(intent.log.parent_path(), io);
}

void RecoverInterruptedPurge(const PurgeFiles& files, FileIo& io) {
  const std::filesystem::path journal = files.Journal();
  // A journal still being written when the purge stopped: nothing else was.
  if (Exists(WorkPathFor(journal))) RemoveIfPresent(WorkPathFor(journal), io);
  std::optional<std::string> text = ReadFrom(journal, 0, io);
  // With no journal, a leftover work file comes from a purge that never wrote its journal, so it
  // never took effect.
  if (!text) {
    if (!Exists(files.Work())) return;
    RemoveIfPresent(files.Work(), io);
    SyncDirectory(files.Folder(), io);
    return;
  }
  std::optional<PurgeIntent> intent = ParsePurgeJournal(*text);
  if (!intent) RefuseJournal(journal, "is not a journal of a purge of this program");
  if (TookEffect(files, *intent, io)) {
    MakeSureLinesAreLogged(files, *intent, io);
    // Still there only where the data file already held the very same
    // bytes: the rename would change nothing.
    if (Exists(files.Work())) RemoveIfPresent(files.Work(), io);
  } else {
    // The cut is planned first because PlanLogCut may refuse, and it must do so while every file
    // is still untouched.
    const LogCut cut = PlanLogCut(files, *intent, io);
    RemoveIfPresent(files.Work(), io);
    CutLogBack(*intent, cut, io);
  }
  // A copy left by AppendThroughCopy.
  if (Exists(WorkPathFor(intent->log))) RemoveIfPresent(WorkPathFor(intent->log), io);
  RemoveBackupName(files, *intent, io);
  SyncDirectory(files.Folder(), io);
  // The journal goes last, after the folder sync, so a crash earlier repeats recovery from the
  // same journal.
  EndPurgeJournal(files, io);
}

}  // namespace clubdex
