#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BackupManifest.h"
#include "FileIo.h"
#include "TeamHold.h"
#include "Terminal.h"

namespace clubdex {

// A backup made: its folder and what it holds.
struct MadeBackup {
  std::filesystem::path folder;
  BackupManifest manifest;
};

// Copies the team's files from a hold into a new folder in into, named for
// the day (clubdex-2026-12-13; the next that day clubdex-2026-12-13-2, ...):
// each copy synced, read back and compared with its source byte for byte,
// then BACKUP.TXT written last. Nothing of a folder made is ever replaced;
// copies that did not finish leave a folder without BACKUP.TXT. Failures
// raise Failure.
MadeBackup CopyTeamInto(const TeamHold& hold, const std::filesystem::path& into, const ClockReading& now);

// The same under the programs' locks, for a team's folder: says on err why
// not, and answers the exit status; out gets what was done.
int BackUpTeam(const std::filesystem::path& teamDirectory, const std::filesystem::path& into, const ClockReading& now,
               std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

// A backup folder found in a folder, with its manifest when it finished.
struct FoundBackup {
  std::filesystem::path folder;
  std::optional<BackupManifest> manifest;
};

// The folders of folder that backups were made in, oldest first.
std::vector<FoundBackup> BackupsIn(const std::filesystem::path& folder);

// A line for each: "clubdex-2026-12-13   taken 2026-12-13 16:33:59   2 players, 2 comment records".
std::vector<std::string> BackupListLines(const std::vector<FoundBackup>& backups);

}  // namespace clubdex
