#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "Console.h"

namespace clubdex {

// Finds the suite's programs by their plain names in the given folders, in
// order. Only an executable regular file is found, and only in an absolute
// folder: a relative one would be the working folder or below it, where the
// data lives and anyone who can write a data file could plant a program.
class SuitePrograms {
 public:
  explicit SuitePrograms(std::vector<std::filesystem::path> searchDirectories);

  std::optional<std::filesystem::path> Find(std::string_view name) const;

 private:
  std::vector<std::filesystem::path> searchDirectories_;
};

// The directory holding the running program's file, when it can be told.
std::optional<std::filesystem::path> RunningProgramDirectory();

// Where the suite's programs are looked for: the running program's own
// folder, so that built or installed programs find each other, then the
// absolute folders of PATH (pathVariable, null when PATH is unset). A PATH
// entry is left out when it could lead to a program someone else planted:
// - empty and relative entries, which the shell takes for the working
//   folder, the data folder here;
// - the working folder (workingFolder) by its absolute name or any other,
//   told by device and inode: PATH=$PWD:$PATH is common, and anyone who may
//   write a data file may write a program beside it;
// - a folder group or others may write without the sticky bit, where any of
//   them may put a program or replace one;
// - one that cannot be looked at now (missing, or not a folder).
std::vector<std::filesystem::path> ProgramSearchDirectories(
    const std::optional<std::filesystem::path>& ownDirectory, const char* pathVariable,
    const std::filesystem::path& workingFolder = ".");

// Starts the named program in place of this one; the caller has closed its
// files. Raises "File not found" and the like when it cannot be started.
[[noreturn]] void RunProgram(Console& console, const SuitePrograms& programs,
                             std::string_view name);

// Ends the program with exit status 0; the screen keeps its contents.
[[noreturn]] void EndProgram(Console& console);

}  // namespace clubdex
