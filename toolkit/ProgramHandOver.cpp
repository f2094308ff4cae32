#include "ProgramHandOver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "Failure.h"

namespace clubdex {

SuitePrograms::SuitePrograms(std::vector<std::filesystem::path> searchDirectories)
    : searchDirectories_(std::move(searchDirectories)) {}

std::optional<std::filesystem::path> SuitePrograms::Find(std::string_view name) const {
  // Only plain names: nothing typed or stored can point the hand-over elsewhere.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  for (const std::filesystem::path& directory : searchDirectories_) {
    if (!directory.is_absolute()) continue;
    std::filesystem::path candidate = directory / std::string(name);
    std::error_code error;
    // A folder or a file without execute permission by that name cannot be
    // started: it does not count as the program.
    if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> RunningProgramDirectory() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return self.parent_path();
}

namespace {

// Whether a PATH entry may be searched: an absolute folder that is not the
// working folder and that only its owner may change (the sticky bit of /tmp
// keeps others from replacing what is there). working is null when the
// working folder cannot be looked at; then only the folder's mode counts.
bool IsSafePathEntry(const std::filesystem::path& entry, const struct stat* working) {
  struct stat folder {};
  if (!entry.is_absolute() || ::stat(entry.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return false;
  if (working != nullptr && folder.st_dev == working->st_dev && folder.st_ino == working->st_ino) return false;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (folder.st_mode & S_ISVTX) != 0;
}

}  // namespace

std::vector<std::filesystem::path> ProgramSearchDirectories(
    const std::optional<std::filesystem::path>& ownDirectory, const char* pathVariable,
    const std::filesystem::path& workingFolder) {
  std::vector<std::filesystem::path> directories;
  if (ownDirectory) directories.push_back(*ownDirectory);
  struct stat working {};
  const bool workingKnown = ::stat(workingFolder.c_str(), &working) == 0;
  std::string_view entries = pathVariable ? pathVariable : "";
  while (!entries.empty()) {
    const std::size_t colon = entries.find(':');
    const std::filesystem::path entry(std::string(entries.substr(0, colon)));
    if (IsSafePathEntry(entry, workingKnown ? &working : nullptr)) directories.push_back(entry);
    entries = colon == std::string_view::npos ? std::string_view{} : entries.substr(colon + 1);
  }
  return directories;
}

void RunProgram(Console& console, const SuitePrograms& programs, std::string_view name) {
  std::optional<std::filesystem::path> path = programs.Find(name);
  if (!path) throw Failure::FromErrno(ENOENT, std::string(name));
  console.Present();
  int error = console.Backend().Exec(path->string());
  throw Failure::FromErrno(error, ShownPath(*path));
}

void EndProgram(Console& console) {
  console.Present();
  ExitThrough(console.Backend(), 0);
}

}  // namespace clubdex
