#include "BackupRestore.h"

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppendRecords.h"
#include "BackupManifest.h"
#include "Digest.h"
#include "Failure.h"
#include "FileFailure.h"
#include "FileOps.h"
#include "FileSetSwap.h"
#include "KeptFile.h"
#include "SuiteFiles.h"
#include "TeamBackup.h"
#include "TeamHold.h"

namespace clubdex {

namespace {

constexpr std::size_t kLongestManifest = 1 << 16;

[[noreturn]] void RefuseBackup(const std::filesystem::path& backupFolder, const std::string& why) {
  throw Failure(FailureCode::PathFileAccessError, ShownPath(backupFolder), why + "; nothing was restored");
}

BackupManifest ManifestOf(const std::filesystem::path& backupFolder) {
  std::optional<BackupManifest> manifest;
  try {
    manifest = ParseBackupManifest(ReadKeptFilePart(backupFolder / kBackupManifestFile, 0, kLongestManifest));
  } catch (const Failure& failure) {
    if (failure.SystemError() != ENOENT && failure.SystemError() != ENOTDIR) throw;
  }
  if (!manifest) RefuseBackup(backupFolder, "is not a backup Clubdex finished (no BACKUP.TXT that checks out)");
  return *manifest;
}

bool IsCopyOf(const Digest& digest, const BackedUpFile& file) {
  return digest.Length() == file.size && digest.Value() == file.digest;
}

// Every copy the backup notes, read whole: as long and as it was made.
void ProveWhole(const std::filesystem::path& backupFolder, const BackupManifest& manifest, FileIo& io) {
  for (const BackedUpFile& file : manifest.files) {
    if (!IsCopyOf(DigestOfFile(backupFolder / file.name, io), file)) {
      RefuseBackup(backupFolder / file.name, "is not the copy BACKUP.TXT notes: the backup is damaged");
    }
  }
}

// The team's file that a backed-up name stands for.
const std::filesystem::path& TargetOf(const TeamFiles& files, std::string_view name) {
  if (name == kRosterDataFile) return files.roster;
  if (name == kCommentsDataFile) return files.comments;
  return files.deleted;
}

// The backup's copy beside its target, under the swap's work name, with the
// target's mode and owner where it has one; proved the copy noted.
SwapEntry CopyBeside(const std::filesystem::path& backupFolder, const BackedUpFile& file,
                     const std::filesystem::path& target, FileIo& io) {
  struct stat old {};
  const bool replaces = ::stat(target.c_str(), &old) == 0;
  SequentialWriter writer(SwapWorkPathFor(target), SequentialWriter::Mode::CreateNew, io);
  if (replaces) TakeModeAndOwnerOf(writer.Descriptor(), old);
  std::string bytes = ReadKeptFilePart(backupFolder / file.name, 0, static_cast<std::size_t>(file.size) + 1, io);
  if (static_cast<std::int64_t>(bytes.size()) != file.size || DigestOf(bytes) != file.digest) {
    RefuseBackup(backupFolder / file.name, "is not the copy BACKUP.TXT notes: the backup is damaged");
  }
  writer.Write(bytes);
  writer.CloseAndVerify(ShownPath(target));
  return {target, false, file.size, file.digest};
}

std::vector<SwapEntry> PrepareSwap(const std::filesystem::path& backupFolder, const BackupManifest& manifest,
                                   const TeamFiles& files, FileIo& io) {
  struct stat status {};
  if (::lstat(files.deleted.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    throw Failure(FailureCode::PathFileAccessError, kDeletedFile, "is a symbolic link; rename it, then restore");
  }
  std::vector<SwapEntry> entries;
  for (const char* name : {kRosterDataFile, kCommentsDataFile, kDeletedFile}) {
    const std::filesystem::path& target = TargetOf(files, name);
    const BackedUpFile* file = manifest.Find(name);
    entries.push_back(file ? CopyBeside(backupFolder, *file, target, io) : SwapEntry{target, true});
  }
  return entries;
}

// The folder the backup folder is in, where the team's files as they are
// are kept before the restore.
std::filesystem::path FolderHolding(const std::filesystem::path& backupFolder) {
  std::filesystem::path folder = std::filesystem::absolute(backupFolder).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.parent_path();
}

// A swap that failed is finished where it had taken effect, or its work
// files removed where it had not, before the failure is reported; what that
// cannot do is left for the next start.
void SwapOrUndo(const TeamHold& hold, const std::function<void()>& swap) {
  try {
    swap();
  } catch (const Failure&) {
    try {
      FinishInterruptedSwap(hold.Files().Journal(), hold.Files().All(), hold.Io());
    } catch (const Failure&) {
    }
    throw;
  }
}

}  // namespace

int RestoreBackup(const std::filesystem::path& teamDirectory, const std::filesystem::path& backupFolder,
                  const ClockReading& now, std::ostream& out, std::ostream& err, FileIo& io) {
  try {
    const BackupManifest manifest = ManifestOf(backupFolder);
    ProveWhole(backupFolder, manifest, io);
    TeamHold hold(teamDirectory, io);
    if (!hold.Take(err)) return 1;
    const MadeBackup kept = CopyTeamInto(hold, FolderHolding(backupFolder), now);
    SwapOrUndo(hold, [&] {
      const std::vector<SwapEntry> entries = PrepareSwap(backupFolder, manifest, hold.Files(), io);
      hold.CloseFiles();
      SwapFileSet(hold.Files().Journal(), entries, io);
    });
    out << "Restored the team from " << ShownPath(backupFolder) << " (taken " << manifest.taken << ")\n"
        << "The files it replaced are kept in " << ShownPath(kept.folder) << "\n";
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, ShownPath(backupFolder), err);
    return 1;
  }
}

}  // namespace clubdex
