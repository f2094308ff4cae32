#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "AppendRecords.h"
#include "ExchangeCommands.h"
#include "Failure.h"

namespace clubdex {

namespace {

constexpr int kStandardInput = 0;

// The whole of source ("-" is standard input); on err, with the system's
// reason, why it cannot be read.
std::optional<std::string> ReadWholeFile(std::string_view source, std::ostream& err) {
  const bool standardInput = source == "-";
  const int fd = standardInput ? kStandardInput : ::open(std::string(source).c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  int error = fd < 0 ? errno : 0;
  std::array<char, 1 << 16> block;
  while (error == 0) {
    ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
  if (fd >= 0 && !standardInput) ::close(fd);
  if (error != 0) {
    err << (standardInput ? "standard input" : std::string(source)) << ": " << std::strerror(error) << "\n";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int ImportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
              std::ostream& out, std::ostream& err, FileIo& io) {
  std::optional<std::string> csv = ReadWholeFile(source, err);
  if (!csv) return 1;
  return AppendToDataFile(format, directory, RecordsFromCsv(format, *csv, source), source, "Imported", out, err,
                          io);
}

int RestoreDeleted(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                   std::ostream& out, std::ostream& err, FileIo& io) {
  std::optional<std::string> lines = ReadWholeFile(source, err);
  if (!lines) return 1;
  return AppendToDataFile(format, directory, RecordsFromDeletedLines(format, *lines, source), source, "Restored",
                          out, err, io);
}

}  // namespace clubdex
