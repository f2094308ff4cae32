#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clubdex {

// BACKUP.TXT, written last into a backup folder: when the backup was taken
// and each file copied, with its size and digest, so that the copies can be
// proved whole before a restore. A folder without one that checks out is a
// backup that never finished.
inline constexpr const char* kBackupManifestFile = "BACKUP.TXT";

struct BackedUpFile {
  std::string name;  // ClubdexM.Dat, ClubdexC.Dat, DELETED.DTA
  std::int64_t size = 0;
  std::uint64_t digest = 0;

  bool operator==(const BackedUpFile&) const = default;
};

struct BackupManifest {
  std::string taken;  // YYYY-MM-DD HH:MM:SS
  std::vector<BackedUpFile> files;

  bool operator==(const BackupManifest&) const = default;
  const BackedUpFile* Find(std::string_view name) const;
};

// The manifest's text, ending in its own digest; and back, nothing for a
// text that does not check out.
std::string BackupManifestText(const BackupManifest& manifest);
std::optional<BackupManifest> ParseBackupManifest(std::string_view text);

}  // namespace clubdex
