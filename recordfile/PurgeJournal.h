#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "FileIo.h"

namespace clubdex {

// A purge changes two files that must change together: it builds the new
// data file under a work name and adds the purged records to a log
// (DELETED.DTA). Before the first line goes to the log, a journal beside
// the log notes the log's size; the rename of the work file over the data
// file is the moment the purge takes effect; the journal is removed after.
//
// A journal found at the next start therefore tells what to do: while the
// work file is still there the purge never took effect, and the log is cut
// back to its noted size (or removed, if the purge made it); once the work file is gone it did, and only the
// journal and the old file's backup name are left to remove.
struct PurgeFiles {
  std::filesystem::path dataFolder;  // the real data file's folder
  std::string workName;              // in dataFolder
  std::string backupName;            // in dataFolder
  std::filesystem::path log;
  std::filesystem::path journal;
};

// Writes the journal and makes it durable, with logSize, the log's length
// before this purge, or nothing when the purge is making the log.
void BeginPurgeJournal(const PurgeFiles& files, std::optional<std::int64_t> logSize,
                       FileIo& io = FileIo::System());

// The purge has taken effect and its backup name is gone: the journal goes.
void EndPurgeJournal(const PurgeFiles& files, FileIo& io = FileIo::System());

// Under the data file's lock, before the file is used: finishes or undoes a
// purge that was cut short, as the journal tells, and removes a work file
// that no journal speaks for.
void RecoverInterruptedPurge(const PurgeFiles& files, FileIo& io = FileIo::System());

}  // namespace clubdex
