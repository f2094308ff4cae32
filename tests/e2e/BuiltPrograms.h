#pragma once

#include <string>

#include "FileSupport.h"

namespace clubdex::e2e {

// The programs under test, where the build put them.
inline const std::string kClubdexM = std::string(CLUBDEX_BIN_DIR) + "/ClubdexM";
inline const std::string kClubdexC = std::string(CLUBDEX_BIN_DIR) + "/ClubdexC";

using testfiles::ReadFileBytes;
using testfiles::WriteFileBytes;

}  // namespace clubdex::e2e
