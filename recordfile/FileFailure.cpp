/*
 * Reads errno before ShownPath runs, since ShownPath could change it.
 */
#include "FileFailure.h"

#include <cerrno>

#include "Failure.h"

namespace clubdex {

void RaiseFromErrno(const std::filesystem::path& path) {
  int error = errno;
  throw Failure::FromErrno(error, ShownPath(path));
}

}  // namespace clubdex
