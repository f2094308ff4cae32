#include <algorithm>
#include <cerrno>
#include <optional>

#include "AppendRecords.h"
#include "CommandSignals.h"
#include "CsvLineWriter.h"
#include "ExchangeCommands.h"
#include "ExportTarget.h"
#include "Failure.h"
#include "NameIndex.h"

namespace clubdex {

namespace {

void WriteHeader(const ExchangeFormat& format, CsvLineWriter& csv) {
  for (const ExchangeColumn& column : format.columns) csv.Text(column.name);
  csv.EndLine();
}

void WriteRow(const ExchangeFormat& format, std::string_view record, CsvLineWriter& csv) {
  for (const ExchangeColumn& column : format.columns) {
    std::string_view field = record.substr(column.offset, static_cast<std::size_t>(column.width));
    if (column.kind == ColumnKind::Mark) {
      csv.Text(field == "*" ? "*" : "");
    } else {
      csv.Cp437(TrimTrailingBlanks(field));
    }
  }
  csv.EndLine();
}

// Records by number, in whatever order asked. A file of a few megabytes
// (a full roster) is read whole at once; a larger one is not held: one read
// a record, or a block at a time while the numbers run on (a purged file is
// in name order).
class RecordReader {
 public:
  explicit RecordReader(const RecordFile& file) : file_(file), length_(file.RecordLength()) {
    const std::int64_t total = file.WholeRecords();
    if (total * static_cast<std::int64_t>(length_) <= kHeldWholeBytes) {
      block_.resize(static_cast<std::size_t>(total) * length_);
      first_ = 1;
      held_ = file_.ReadBlock(1, std::span<char>(block_.data(), block_.size()));
      return;
    }
    block_.resize(kBlockRecords * length_);
  }

  std::string_view Record(std::int64_t n) {
    if (n < first_ || n >= first_ + held_) {
      const std::size_t records = n == last_ + 1 ? kBlockRecords : 1;
      first_ = n;
      held_ = file_.ReadBlock(n, std::span<char>(block_.data(), records * length_));
    }
    last_ = n;
    return std::string_view(block_.data() + static_cast<std::size_t>(n - first_) * length_, length_);
  }

 private:
  static constexpr std::size_t kBlockRecords = 64;
  static constexpr std::int64_t kHeldWholeBytes = 8 << 20;

  const RecordFile& file_;
  std::size_t length_;
  std::vector<char> block_;
  std::int64_t first_ = 0;
  std::int64_t held_ = 0;
  std::int64_t last_ = -1;
};

// The whole file in name order as it goes; records beyond what the index
// holds follow in file order.
void WriteDataFile(const ExchangeFormat& format, KeyedRecordFile& records, CsvLineWriter& csv) {
  std::string lastRecord(format.file.recordLength, ' ');
  records.LoadIndex(lastRecord);
  WriteHeader(format, csv);
  RecordReader reader(records.File());
  for (int position = 1; position <= records.RecordCount(); ++position) {
    WriteRow(format, reader.Record(records.Index()[position].recordNumber), csv);
  }
  const std::int64_t total = records.File().WholeRecords();
  for (std::int64_t n = records.RecordCount() + 1; n <= total; ++n) WriteRow(format, reader.Record(n), csv);
  csv.Flush();
}

}  // namespace

int ExportThrough(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
                  const ExportWriter& write, std::ostream& err, FileIo& io) {
  const std::string& dataFile = format.file.fileName;
  std::string failing = dataFile;
  try {
    CommandSignals signals;
    const std::string shown = target == "-" ? "standard output" : std::string(target);
    if (std::optional<ExportRefusal> refusal = ExportTarget::Check(target, directory)) {
      err << shown << ": " << refusal->reason << "\n";
      return 1;
    }
    // A team folder whose program has not run yet has no data file: its
    // export is made of nothing, and the folder is left as it was.
    std::optional<KeyedRecordFile> records;
    if (std::filesystem::exists(directory / dataFile)) {
      records.emplace(directory, format.file, io);
      if (!HoldDataFileForReading(*records, format, err)) return 1;
    }
    failing = shown;
    ExportTarget out(target, io);
    write(records ? &*records : nullptr, [&](std::string_view bytes) { out.Write(bytes); });
    out.Finish();
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, failing, err);
    return 1;
  }
}

int ExportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
              std::ostream& out, std::ostream& err, FileIo& io) {
  return ExportCsvWith(format, directory, target, {}, out, err, io);
}

int ExportCsvWith(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
                  const ExportOptions& options, std::ostream&, std::ostream& err, FileIo& io) {
  return ExportThrough(
      format, directory, target,
      [&](KeyedRecordFile* records, const std::function<void(std::string_view)>& sink) {
        CsvLineWriter csv(sink);
        if (options.byteOrderMark) csv.ByteOrderMark();
        if (records) {
          WriteDataFile(format, *records, csv);
        } else {
          WriteHeader(format, csv);
          csv.Flush();
        }
      },
      err, io);
}

}  // namespace clubdex
