#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "AppendRecords.h"
#include "Csv.h"
#include "ExchangeCommands.h"
#include "Failure.h"
#include "FileOps.h"
#include "NameIndex.h"
#include "TextCoding.h"

namespace clubdex {

namespace {

std::vector<std::string> HeaderRow(const ExchangeFormat& format) {
  std::vector<std::string> names;
  for (const ExchangeColumn& column : format.columns) names.push_back(column.name);
  return names;
}

std::vector<std::string> ExportRow(const ExchangeFormat& format, std::string_view record) {
  std::vector<std::string> row;
  row.reserve(format.columns.size());
  for (const ExchangeColumn& column : format.columns) {
    std::string_view field = record.substr(column.offset, static_cast<std::size_t>(column.width));
    if (column.kind == ColumnKind::Mark) {
      row.emplace_back(field == "*" ? "*" : "");
    } else {
      row.push_back(Cp437ToUtf8(TrimTrailingBlanks(field)));
    }
  }
  return row;
}

// The whole file in name order; records beyond what the index holds follow
// in file order.
std::string CsvOfDataFile(const ExchangeFormat& format, KeyedRecordFile& records) {
  const std::size_t length = format.file.recordLength;
  RecordFile& file = records.File();
  std::int64_t total = file.WholeRecords();
  std::string bytes(static_cast<std::size_t>(total) * length, ' ');
  file.ReadSequence(1, total, [&](std::int64_t n, std::span<const char> record) {
    std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>((n - 1) * length));
  });
  std::string sortBuffer(length, ' ');
  records.LoadIndex(sortBuffer);
  auto recordAt = [&](std::int64_t n) {
    return std::string_view(bytes).substr(static_cast<std::size_t>(n - 1) * length, length);
  };
  std::string csv;
  AppendCsvLine(csv, HeaderRow(format), Quoting::WhereNeeded);
  for (int position = 1; position <= records.RecordCount(); ++position) {
    AppendCsvLine(csv, ExportRow(format, recordAt(records.Index()[position].recordNumber)), Quoting::WhereNeeded);
  }
  for (std::int64_t n = records.RecordCount() + 1; n <= total; ++n) {
    AppendCsvLine(csv, ExportRow(format, recordAt(n)), Quoting::WhereNeeded);
  }
  return csv;
}

// Written beside the target and renamed over it, so that the target never
// names half a file.
void WriteInPlaceOf(const std::filesystem::path& target, std::string_view bytes) {
  std::string temporary = target.string() + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw Failure(FailureFromErrno(errno));
  ::close(fd);
  try {
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(temporary.c_str(), 0666 & ~mask) != 0) throw Failure(FailureFromErrno(errno));
    SequentialWriter writer(temporary, SequentialWriter::Mode::Truncate);
    writer.Write(bytes);
    writer.Close();
    if (::rename(temporary.c_str(), target.c_str()) != 0) throw Failure(FailureFromErrno(errno));
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace

int ExportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
              std::ostream& out, std::ostream& err) {
  const std::string& dataFile = format.file.fileName;
  std::string failing = dataFile;
  try {
    if (!std::filesystem::exists(directory / dataFile)) {
      err << dataFile << ": " << FailureMessage(FailureCode::FileNotFound) << "\n";
      return 1;
    }
    KeyedRecordFile records(directory, format.file);
    if (!HoldDataFile(records, format, err)) return 1;
    records.Open();
    std::string csv = CsvOfDataFile(format, records);
    failing = target == "-" ? "standard output" : std::string(target);
    if (target == "-") {
      out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
      out.flush();
      if (!out) throw Failure(FailureCode::DeviceIOError);
    } else {
      WriteInPlaceOf(std::filesystem::path(target), csv);
    }
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, failing, err);
    return 1;
  }
}

}  // namespace clubdex
