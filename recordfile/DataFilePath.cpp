#include "DataFilePath.h"

#include <sys/stat.h>

#include <system_error>

namespace clubdex {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

bool IsSymbolicLink(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

std::filesystem::path RealDataFilePath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path current = std::filesystem::absolute(path, error);
  if (error) return path;
  // Followed link by link rather than by canonical(): a link to a file that
  // does not exist yet must lead to where the file will be created.
  for (int followed = 0; IsSymbolicLink(current); ++followed) {
    if (followed == kMaxLinksFollowed) return path;
    std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) return path;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  std::filesystem::path folder = std::filesystem::canonical(current.parent_path(), error);
  if (error) return path;
  return folder / current.filename();
}

}  // namespace clubdex
