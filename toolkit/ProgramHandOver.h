#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "Console.h"

namespace clubdex {

// Finds the suite's programs by their plain names: in the data directory
// first, then beside the running program, so that built or installed
// programs find each other. Only an executable regular file is found.
class SuitePrograms {
 public:
  explicit SuitePrograms(std::vector<std::filesystem::path> searchDirectories);

  std::optional<std::filesystem::path> Find(std::string_view name) const;

 private:
  std::vector<std::filesystem::path> searchDirectories_;
};

// The directory holding the running program's file, when it can be told.
std::optional<std::filesystem::path> RunningProgramDirectory();

// Starts the named program in place of this one; the caller has closed its
// files. Raises "File not found" and the like when it cannot be started.
[[noreturn]] void RunProgram(Console& console, const SuitePrograms& programs,
                             std::string_view name);

// Ends the program with exit status 0; the screen keeps its contents.
[[noreturn]] void EndProgram(Console& console);

}  // namespace clubdex
