#include <algorithm>
#include <cerrno>
#include <optional>

#include "AppendRecords.h"
#include "CommandSignals.h"
#include "Csv.h"
#include "ExchangeCommands.h"
#include "ExportTarget.h"
#include "Failure.h"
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

// An export only reads the data file: it needs neither the right to write
// it nor to be its only reader, and a second name does it no harm.
bool HoldDataFileForReading(KeyedRecordFile& records, const ExchangeFormat& format, std::ostream& err) {
  const std::string& name = format.file.fileName;
  if (!records.LockForReading()) {
    err << name << " is in use by another program\n";
    return false;
  }
  DataFileFitness fitness = records.CheckFitness(FitnessCheck::ForReading);
  if (fitness.verdict == DataFileFitness::Verdict::NotRegularFile) {
    err << name << " is not a regular file and cannot be used: " << fitness.what << "\n";
    return false;
  }
  return true;
}

}  // namespace

int ExportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
              std::ostream&, std::ostream& err, FileIo& io) {
  const std::string& dataFile = format.file.fileName;
  std::string failing = dataFile;
  try {
    CommandSignals signals;
    if (!std::filesystem::exists(directory / dataFile)) {
      err << dataFile << ": " << FailureMessage(FailureCode::FileNotFound) << "\n";
      return 1;
    }
    if (std::optional<ExportRefusal> refusal = ExportTarget::Check(target, directory)) {
      err << target << ": " << refusal->reason << "\n";
      return 1;
    }
    KeyedRecordFile records(directory, format.file, io);
    if (!HoldDataFileForReading(records, format, err)) return 1;
    records.OpenForReading();
    std::string csv = CsvOfDataFile(format, records);
    failing = target == "-" ? "standard output" : std::string(target);
    ExportTarget out(target, io);
    out.Write(csv);
    out.Finish();
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, failing, err);
    return 1;
  }
}

}  // namespace clubdex
