#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "AppendRecords.h"
#include "ExchangeCommands.h"
#include "Failure.h"

namespace clubdex {

namespace {

std::optional<std::string> ReadWholeFile(std::string_view source, std::ostream& err) {
  errno = 0;
  std::ifstream in{std::string(source), std::ios::binary};
  if (!in) {
    err << source << ": " << FailureMessage(errno != 0 ? FailureFromErrno(errno) : FailureCode::FileNotFound)
        << "\n";
    return std::nullopt;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    err << source << ": " << FailureMessage(FailureCode::DeviceIOError) << "\n";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int ImportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
              std::ostream& out, std::ostream& err) {
  std::optional<std::string> csv = ReadWholeFile(source, err);
  if (!csv) return 1;
  return AppendToDataFile(format, directory, RecordsFromCsv(format, *csv, source), source, "Imported", out, err);
}

int RestoreDeleted(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                   std::ostream& out, std::ostream& err) {
  std::optional<std::string> lines = ReadWholeFile(source, err);
  if (!lines) return 1;
  return AppendToDataFile(format, directory, RecordsFromDeletedLines(format, *lines, source), source, "Restored",
                          out, err);
}

}  // namespace clubdex
