#include "PrinterDestination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "Failure.h"
#include "KeptFile.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

constexpr const char* kDefaultPrinterFile = "PRINTER.TXT";
// How often a FIFO without a reader is opened again. The kernel tells no one
// when a reader comes; looking this seldom keeps the waiting program idle.
constexpr double kReaderLookSeconds = 0.1;

constexpr const char* kDefaultFileAdvice =
    "rename it or point CLUBDEX_PRINTER at the file you mean";

bool IsFifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Refuses the default file when a link or anything but a regular file
// stands in its place.
void CheckDefaultFile(const PrinterDestination& destination, const struct stat& status) {
  const char* refused = S_ISLNK(status.st_mode)  ? "Is a symbolic link"
                        : !S_ISREG(status.st_mode) ? "Is not a regular file"
                                                   : nullptr;
  if (refused == nullptr) return;
  throw Failure(FailureCode::PathFileAccessError, destination.Shown(),
                std::string(refused) + "; " + kDefaultFileAdvice);
}

// Refuses a printer that is the suite file named.
void CheckNotSuiteFile(const PrinterDestination& destination,
                       const std::optional<std::string>& suiteFile) {
  if (!suiteFile) return;
  throw Failure(FailureCode::PathFileAccessError, destination.Shown(),
                "Is Clubdex's own file " + *suiteFile);
}

// The checks on the file a descriptor has open: the names looked at before
// the open may have changed since.
void CheckOpenFile(const PrinterDestination& destination, int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    int error = errno;
    throw Failure(FailureCode::DeviceUnavailable, destination.Shown(), error);
  }
  if (destination.isDefaultFile) CheckDefaultFile(destination, status);
  CheckNotSuiteFile(destination, SuiteFileWithStatus(status, destination.dataDirectory));
}

}  // namespace

std::string PrinterDestination::Shown() const { return IsCommand() ? text : ShownPath(text); }

PrinterDestination PrinterDestinationFor(const std::filesystem::path& dataDirectory,
                                         const char* setting) {
  if (setting != nullptr && *setting != '\0') return {setting, dataDirectory};
  return {(dataDirectory / kDefaultPrinterFile).string(), dataDirectory, true};
}

int OpenPrinterFile(const PrinterDestination& destination,
                    const std::function<void(double seconds)>& waitForReader) {
  const std::string& path = destination.text;
  struct stat status {};
  if (destination.isDefaultFile && ::lstat(path.c_str(), &status) == 0) {
    CheckDefaultFile(destination, status);
  }
  CheckNotSuiteFile(destination, SuiteFileAt(path, destination.dataDirectory));
  // Blocking, open() would hold the program beyond the reach of keys and
  // signals while a FIFO has no reader; so would write() later, once a
  // reader or a device stops taking bytes.
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (destination.isDefaultFile) flags |= O_NOFOLLOW;
  int fd = -1;
  for (;;) {
    fd = ::open(path.c_str(), flags, NewKeptFileMode(std::filesystem::path(path).parent_path()));
    if (fd >= 0) break;
    const int error = errno;
    if (error == EINTR) continue;
    if (error == ENXIO && IsFifo(path)) {
      waitForReader(kReaderLookSeconds);
      continue;
    }
    // A link put in place since the look above.
    if (error == ELOOP && destination.isDefaultFile && ::lstat(path.c_str(), &status) == 0) {
      CheckDefaultFile(destination, status);
    }
    throw Failure(FailureCode::DeviceUnavailable, destination.Shown(), error);
  }
  try {
    CheckOpenFile(destination, fd);
  } catch (const Failure&) {
    ::close(fd);
    throw;
  }
  return fd;
}

}  // namespace clubdex
