#pragma once

#include <filesystem>

namespace clubdex {

// The file a data file's name stands for: symbolic links followed (a relative
// link from the folder it sits in) and the folder made canonical, so that all
// the names of one file, in any folder, give one path. A name that cannot be
// followed (a link loop, a missing folder) comes back as it was, and opening
// it then fails with the system's reason.
std::filesystem::path RealDataFilePath(const std::filesystem::path& path);

}  // namespace clubdex
