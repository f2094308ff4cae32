/*
 * Gives each failure a code with a fixed message, maps errno values from file and device calls
 * onto those codes, and builds the Failure exception. That exception carries the code, the
 * subject, the system's reason and a derived address. The subject constructor delegates to the
 * code-only one, which sets the message and address, and then fills in subject and reason. The
 * errno constructor adds the strerror text and keeps the errno, and FromErrno picks the code with
 * FailureFromErrno.
 */
#include "Failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace clubdex {

const char* FailureMessage(FailureCode code) {
  switch (code) {
    case FailureCode::IllegalFunctionCall: return "Illegal function call";
    case FailureCode::Overflow: return "Overflow";
    case FailureCode::OutOfMemory: return "Out of memory";
    case FailureCode::SubscriptOutOfRange: return "Subscript out of range";
    case FailureCode::OutOfStringSpace: return "Out of string space";
    case FailureCode::DeviceTimeout: return "Device timeout";
    case FailureCode::DeviceFault: return "Device fault";
    case FailureCode::OutOfPaper: return "Out of paper";
    case FailureCode::FileNotFound: return "File not found";
    case FailureCode::DeviceIOError: return "Device I/O error";
    case FailureCode::FileAlreadyExists: return "File already exists";
    case FailureCode::DiskFull: return "Disk full";
    case FailureCode::BadFileName: return "Bad file name";
    case FailureCode::TooManyFiles: return "Too many files";
    case FailureCode::DeviceUnavailable: return "Device unavailable";
    case FailureCode::PermissionDenied: return "Permission denied";
    case FailureCode::DiskNotReady: return "Disk not ready";
    case FailureCode::DiskMediaError: return "Disk-media error";
    case FailureCode::RenameAcrossDisks: return "Rename across disks";
    case FailureCode::PathFileAccessError: return "Path/File access error";
    case FailureCode::PathNotFound: return "Path not found";
    // Unprintable, and any value outside the enum, fall through to the closing return.
    case FailureCode::Unprintable: break;
  }
  return "Unprintable error";
}

FailureCode FailureFromErrno(int error) {
  switch (error) {
    case ENOENT: return FailureCode::FileNotFound;
    case ENOTDIR: return FailureCode::PathNotFound;
    case EACCES:
    case EISDIR:
    case ELOOP:
    case ETXTBSY:
    case ENOEXEC: return FailureCode::PathFileAccessError;
    case EPERM:
    case EROFS:
    case EWOULDBLOCK: return FailureCode::PermissionDenied;
    case EEXIST: return FailureCode::FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureCode::DiskFull;
    case EMFILE:
    case ENFILE: return FailureCode::TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return FailureCode::BadFileName;
    case EXDEV: return FailureCode::RenameAcrossDisks;
    case ENOMEM: return FailureCode::OutOfMemory;
    case ENXIO:
    case ENODEV: return FailureCode::DeviceUnavailable;
    case EIO: return FailureCode::DeviceIOError;
    // Any errno not listed, 0 included, becomes Unprintable.
    default: return FailureCode::Unprintable;
  }
}

namespace {

// FNV-1a over the file name gives a stable "segment".
unsigned SegmentOf(std::string_view file) {
  unsigned hash = 2166136261u;
  for (char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Folds the 32-bit hash to 16 bits so it fits four hex digits; the same file name always gives
  // the same value.
  return (hash ^ (hash >> 16)) & 0xFFFFu;
}

}  // namespace

std::string ShownPath(const std::filesystem::path& path) { return path.lexically_normal().string(); }

Failure::Failure(FailureCode code, std::string subject, std::string reason,
                 std::source_location where)
    : Failure(code, where) {
  subject_ = std::move(subject);
  reason_ = std::move(reason);
}

Failure::Failure(FailureCode code, std::string subject, int error, std::source_location where)
    : Failure(code, std::move(subject), std::strerror(error), where) {
  systemError_ = error;
}

Failure Failure::FromErrno(int error, std::string subject, std::source_location where) {
  return Failure(FailureFromErrno(error), std::move(subject), error, where);
}

Failure::Failure(FailureCode code, std::source_location where)
    : std::runtime_error(FailureMessage(code)), code_(code) {
  std::string_view file = where.file_name();
  // Only the base name is hashed, so the address does not depend on the folders in the source
  // path.
  if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  char text[16];
  // Both values are at most 0xFFFF, so the text is always nine characters and fits the buffer;
  // line numbers above 0xFFFF keep only their low 16 bits.
  std::snprintf(text, sizeof text, "%04X:%04X", SegmentOf(file), where.line() & 0xFFFFu);
  address_ = text;
}

}  // namespace clubdex
