#pragma once

#include <filesystem>
#include <string>

#include "FileSupport.h"

namespace clubdex::e2e {

// The programs under test, where the build put them.
inline const std::string kClubdexM = std::string(CLUBDEX_BIN_DIR) + "/ClubdexM";
inline const std::string kClubdexC = std::string(CLUBDEX_BIN_DIR) + "/ClubdexC";
inline const std::string kClubdexS = std::string(CLUBDEX_BIN_DIR) + "/ClubdexS";
inline const std::string kClubdexD = std::string(CLUBDEX_BIN_DIR) + "/ClubdexD";
// Runs a program and writes down its peak memory (tests/probe/PeakMemory.cpp).
inline const std::string kPeakMemory = std::string(CLUBDEX_BIN_DIR) + "/peak_memory";

// A copy of the roster program alone in folder, where a hand-over finds
// none of the suite's other programs beside it: they are looked for on
// PATH.
inline std::string RosterProgramAloneIn(const std::filesystem::path& folder) {
  const std::filesystem::path copy = folder / "ClubdexM";
  std::filesystem::copy_file(kClubdexM, copy, std::filesystem::copy_options::overwrite_existing);
  return copy.string();
}

using testfiles::ReadFileBytes;
using testfiles::WriteFileBytes;

}  // namespace clubdex::e2e
