#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FileIo.h"

namespace clubdex {

// A purge changes two files that must change together: it builds the new
// data file under a work name and adds the purged players' lines to a log
// (DELETED.DTA, in the folder the program runs in, which may not be the
// data file's when a roster is shared through links). Before the log is
// touched, a journal beside the real data file notes everything the purge
// is about to do; the rename of the work file over the data file is the
// moment the purge takes effect; the journal is removed after.
//
// Any start, from any folder that shares the data file, finds the journal
// under the data file's lock and proves before it acts: the purge took
// effect exactly when the data file is now the work file (the same file, or
// the same bytes where the file system does not keep inode numbers). If it
// did, the log must hold the purge's lines after its noted size; if it did
// not, the work file goes and the log is cut back, but only when what
// follows its noted size is exactly (a start of) the purge's lines. A
// journal that does not check out, or a log that holds something else, is
// left alone and refused.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;

  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status);

// Where a purge's files are.
struct PurgeFiles {
  std::filesystem::path dataFile;  // the real data file
  std::string workName;            // beside it
  std::string backupName;          // beside it
  std::string journalName;         // beside it
  std::filesystem::path log;       // DELETED.DTA of the folder the program runs in

  std::filesystem::path Folder() const { return dataFile.parent_path(); }
  std::filesystem::path Work() const { return Folder() / workName; }
  std::filesystem::path Backup() const { return Folder() / backupName; }
  std::filesystem::path Journal() const { return Folder() / journalName; }
};

// What a purge is about to do, as its journal notes it.
struct PurgeIntent {
  std::filesystem::path log;               // the log's real path
  std::optional<FileIdentity> logBefore;   // nothing: there was no log
  FileIdentity oldData;
  FileIdentity work;
  std::uint64_t workDigest = 0;
  std::string lines;                       // what the purge adds to the log

  std::int64_t LogSizeBefore() const { return logBefore ? logBefore->size : 0; }
};

// The journal's text, with its own digest at the end; and back, nothing for
// a text that does not check out.
std::string PurgeJournalText(const PurgeIntent& intent);
std::optional<PurgeIntent> ParsePurgeJournal(std::string_view text);

// Writes the journal beside the data file, whole or not at all, and makes it
// durable.
void BeginPurgeJournal(const PurgeFiles& files, const PurgeIntent& intent, FileIo& io = FileIo::System());

// The purge has taken effect and its backup name is gone: the journal goes.
void EndPurgeJournal(const PurgeFiles& files, FileIo& io = FileIo::System());

// Adds the purge's lines to the log after its noted size, and proves they
// are there. Where the file system will not lengthen a file that has data
// (FAT through FUSE), the old lines and the new go to a copy beside the log
// that is renamed over it.
void AddPurgedLines(const PurgeIntent& intent, FileIo& io = FileIo::System());

// Under the data file's lock, before the file is used: finishes or undoes a
// purge that was cut short, as the journal proves, and removes a work file
// that no journal speaks for.
void RecoverInterruptedPurge(const PurgeFiles& files, FileIo& io = FileIo::System());

}  // namespace clubdex
