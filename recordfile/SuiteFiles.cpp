/*
 * Builds the paths of every file the suite keeps around a data folder, and tells whether a given
 * path or open file is one of them. Derived names add ".lock", ".new" or ".restoring" to the file
 * name they sit beside. SuiteFilePaths lists, for both data files, the named path and its real
 * path with their lock, import-work and swap-work files. It then lists the folder-level files both
 * in the data folder and in the roster's real folder. SuiteFileAt and SuiteFileWithStatus match
 * against that list.
 */
#include "SuiteFiles.h"

#include "DataFilePath.h"

namespace clubdex {

namespace {

bool SameFile(const struct stat& one, const struct stat& other) {
  // Device and inode, so any hard link or followed symlink to the same file matches.
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

std::filesystem::path LockPathFor(const std::filesystem::path& realDataFile) {
  return realDataFile.parent_path() / (realDataFile.filename().string() + ".lock");
}

std::filesystem::path WorkPathFor(const std::filesystem::path& file) {
  return file.parent_path() / (file.filename().string() + ".new");
}

std::filesystem::path SwapWorkPathFor(const std::filesystem::path& file) {
  return file.parent_path() / (file.filename().string() + ".restoring");
}

std::vector<std::filesystem::path> SuiteFilePaths(const std::filesystem::path& dataDirectory) {
  std::vector<std::filesystem::path> paths;
  for (const char* dataFile : {kRosterDataFile, kCommentsDataFile}) {
    std::filesystem::path named = dataDirectory / dataFile;
    std::filesystem::path real = RealDataFilePath(named);
    // Both the named path and its real path are listed, since a link may lead to another folder.
    for (const std::filesystem::path& file : {named, real}) {
      paths.push_back(file);
      paths.push_back(LockPathFor(file));
      paths.push_back(ImportWorkPathFor(file));
      paths.push_back(SwapWorkPathFor(file));
    }
  }
  // DELETED.DTA and the purge and restore files may sit in the data folder or beside the roster's
  // real file.
  const std::filesystem::path rosterFolder = RealDataFilePath(dataDirectory / kRosterDataFile).parent_path();
  for (const std::filesystem::path& folder : {dataDirectory, rosterFolder}) {
    for (const char* name : {kDeletedFile, kPurgeWorkFile, kPurgeBackupFile, kPurgeJournalFile, kRestoreJournalFile}) {
      paths.push_back(folder / name);
    }
    paths.push_back(WorkPathFor(folder / kDeletedFile));
    paths.push_back(SwapWorkPathFor(folder / kDeletedFile));
    paths.push_back(WorkPathFor(folder / kPurgeJournalFile));
    paths.push_back(WorkPathFor(folder / kRestoreJournalFile));
  }
  return paths;
}

std::optional<std::string> SuiteFileAt(const std::filesystem::path& path,
                                       const std::filesystem::path& dataDirectory) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    // An existing file is matched first by identity.
    if (auto found = SuiteFileWithStatus(status, dataDirectory)) return found;
  }
  // For a file that does not exist yet, or that had no identity match, the link-resolved place is
  // compared with each listed file's place.
  const std::filesystem::path place = RealDataFilePath(path);
  for (const std::filesystem::path& file : SuiteFilePaths(dataDirectory)) {
    if (RealDataFilePath(file) == place) return file.filename().string();
  }
  return std::nullopt;
}

std::optional<std::string> SuiteFileWithStatus(const struct stat& status,
                                               const std::filesystem::path& dataDirectory) {
  for (const std::filesystem::path& file : SuiteFilePaths(dataDirectory)) {
    struct stat other {};
    // Listed files that stat cannot reach, such as absent ones, are skipped.
    if (::stat(file.c_str(), &other) == 0 && SameFile(status, other)) return file.filename().string();
  }
  return std::nullopt;
}

}  // namespace clubdex
