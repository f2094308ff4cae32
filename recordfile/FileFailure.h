#pragma once

#include <filesystem>

namespace clubdex {

// Raises the Failure that errno, as the failed call left it, means for the
// file at path.
[[noreturn]] void RaiseFromErrno(const std::filesystem::path& path);

}  // namespace clubdex
