#pragma once

#include <filesystem>
#include <ostream>

#include "FileIo.h"
#include "Terminal.h"

namespace clubdex {

// Puts the files of a backup folder back into the team's folder, all of
// them or none, under both programs' locks: the backup is proved whole
// against its BACKUP.TXT first, the team's files as they are are kept as a
// backup of their own beside it, then the set is swapped in
// (FileSetSwap.h), so that a kill at any instant leaves, for the next
// start, the old files or the backup's, never some of each. A file the
// backup does not hold (DELETED.DTA) is removed with the rest. Says on err
// why not, out what was done; answers the exit status.
int RestoreBackup(const std::filesystem::path& teamDirectory, const std::filesystem::path& backupFolder,
                  const ClockReading& now, std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

}  // namespace clubdex
