#pragma once

#include <filesystem>
#include <vector>

#include "FileIo.h"

namespace clubdex {

// The files that are a team's records, as a backup holds them and a restore
// puts them back together: both data files where their links lead, and
// DELETED.DTA of the team's folder. The restore's journal lives beside the
// roster's real file, where every start that can see the roster finds it.
struct TeamFiles {
  std::filesystem::path roster;
  std::filesystem::path comments;
  std::filesystem::path deleted;

  std::filesystem::path Journal() const;
  std::vector<std::filesystem::path> All() const { return {roster, comments, deleted}; }
};

TeamFiles TeamFilesOf(const std::filesystem::path& teamDirectory);

// Under the lock of one of the team's data files (heldDataFile, its real
// path): finishes a restore of a backup that was cut short, as its journal
// says, holding the other data file's lock meanwhile; removes what a restore
// that had not taken effect left. Another program holding the other file is
// a Failure that changes nothing.
void RecoverInterruptedRestore(const std::filesystem::path& teamDirectory, const std::filesystem::path& heldDataFile,
                               FileIo& io = FileIo::System());

}  // namespace clubdex
