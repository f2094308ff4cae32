#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace clubdex {

// The files the suite keeps in a data folder. An export or a printout
// written over one of them would destroy records or let a second program
// past the lock, so such targets are refused.
inline constexpr const char* kRosterDataFile = "ClubdexM.Dat";
inline constexpr const char* kCommentsDataFile = "ClubdexC.Dat";
inline constexpr const char* kDeletedFile = "DELETED.DTA";
inline constexpr const char* kPurgeWorkFile = "CdxFILT.DAT";
inline constexpr const char* kPurgeBackupFile = "CdxBOOK.BAK";
// Notes what a purge is about to do, beside the data file, until its swap is
// done (PurgeJournal.h).
inline constexpr const char* kPurgeJournalFile = "CdxPURG.JNL";
// Notes, beside the roster's real file, the files a restore of a backup puts
// in place together, until every one is (FileSetSwap.h).
inline constexpr const char* kRestoreJournalFile = "CdxREST.JNL";

// The lock beside a data file's real path, which no swap replaces.
std::filesystem::path LockPathFor(const std::filesystem::path& realDataFile);
// Where a file is written whole before it is renamed over file: an import's
// new data file, the purge's journal, a copy of DELETED.DTA.
std::filesystem::path WorkPathFor(const std::filesystem::path& file);
// Where an import builds the new data file before it is swapped in.
inline std::filesystem::path ImportWorkPathFor(const std::filesystem::path& realDataFile) {
  return WorkPathFor(realDataFile);
}

// Where a restore of a backup copies a file's new contents before the set
// is put in place.
std::filesystem::path SwapWorkPathFor(const std::filesystem::path& file);

// Every suite file of the data folder, data-file-relative ones beside the
// data files' real paths (and in the folder itself, where a link leads
// elsewhere).
std::vector<std::filesystem::path> SuiteFilePaths(const std::filesystem::path& dataDirectory);

// The suite file that path names, by its file name, or nothing: the same
// file (device and inode) through whatever name or link, or, for a file
// still to be created, the same place once links are followed.
std::optional<std::string> SuiteFileAt(const std::filesystem::path& path,
                                       const std::filesystem::path& dataDirectory);
// The same for a file already open, known by its status.
std::optional<std::string> SuiteFileWithStatus(const struct stat& status,
                                               const std::filesystem::path& dataDirectory);

}  // namespace clubdex
