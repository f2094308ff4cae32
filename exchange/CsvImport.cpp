#include <algorithm>
#include <optional>

#include "Csv.h"
#include "ImportedRecords.h"
#include "RecordAssembler.h"
#include "ScreenRoutines.h"
#include "TextCoding.h"

namespace clubdex {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a spreadsheet saves as "Unicode text": read as UTF-8 it gives a
// problem on every line, each echoing bytes no terminal shows sensibly.
bool StartsAsUtf16(std::string_view csv) { return csv.starts_with("\xFF\xFE") || csv.starts_with("\xFE\xFF"); }

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return UpperCaseLetters(std::string(a)) == UpperCaseLetters(std::string(b));
}

// A spreadsheet writes a row it holds no data for as commas alone.
bool IsEmptyRow(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& field) { return TrimBlanks(field).empty(); });
}

// The format's column for each field of the header row; every problem of the
// header is noted, and then no line is read.
std::optional<std::vector<const ExchangeColumn*>> ReadHeader(const ExchangeFormat& format, const CsvRow& header,
                                                             RecordAssembler& assembler) {
  std::vector<const ExchangeColumn*> columns;
  bool good = true;
  for (const std::string& field : header.fields) {
    std::string_view name = TrimBlanks(field);
    auto column = std::find_if(format.columns.begin(), format.columns.end(),
                               [&](const ExchangeColumn& c) { return SameNameIgnoringCase(c.name, name); });
    if (name.empty()) {
      assembler.Problem("field " + std::to_string(columns.size() + 1), "no column name");
      good = false;
    } else if (column == format.columns.end()) {
      assembler.Problem(name, "unknown column");
      good = false;
    } else if (std::find(columns.begin(), columns.end(), &*column) != columns.end()) {
      assembler.Problem(name, "column named twice");
      good = false;
    }
    columns.push_back(column == format.columns.end() ? nullptr : &*column);
  }
  for (const ExchangeColumn& column : format.columns) {
    if (column.kind == ColumnKind::Name && std::find(columns.begin(), columns.end(), &column) == columns.end()) {
      assembler.Problem(column.name, "column missing");
      good = false;
    }
  }
  if (!good) return std::nullopt;
  return columns;
}

// text is reused from value to value.
void StoreValue(const ExchangeColumn& column, std::string_view value, RecordAssembler& assembler, Cp437Text& text) {
  Utf8ToCp437(TrimBlanks(value), text);
  if (!text.problem.empty()) return assembler.Problem(column.name, text.problem);
  if (text.bytes.find('"') != std::string::npos) return assembler.Problem(column.name, "holds a double quote");
  std::string_view bytes = text.bytes;
  switch (column.kind) {
    case ColumnKind::Name:
      return assembler.Store(column, UpperCaseLetters(text.bytes));
    case ColumnKind::Mark:
      if (bytes != "*" && !bytes.empty()) return assembler.Problem(column.name, "neither * nor empty");
      return assembler.Store(column, bytes);
    case ColumnKind::Text:
      return assembler.Store(column, bytes);
  }
}

std::string Fields(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields");
}

void ReadRow(const std::vector<const ExchangeColumn*>& columns, const CsvRow& row, RecordAssembler& assembler,
             Cp437Text& text) {
  assembler.Begin(row.line);
  std::size_t shared = std::min(columns.size(), row.fields.size());
  for (std::size_t i = 0; i < shared; ++i) StoreValue(*columns[i], row.fields[i], assembler, text);
  if (row.fields.size() != columns.size()) {
    std::string counts = "the line has " + Fields(row.fields.size()) + ", the header names " + std::to_string(columns.size());
    if (row.fields.size() > columns.size()) {
      assembler.Problem("field " + std::to_string(columns.size() + 1), counts);
    } else {
      assembler.Problem(columns[row.fields.size()]->name, "missing: " + counts);
    }
  }
  assembler.Finish();
}

// Rows as they come: the first names the columns; a fault before it, or a
// header with a problem, stops the reading of lines.
class CsvRecordReader final : public ExchangeReader, private CsvRowHandler {
 public:
  CsvRecordReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                  std::vector<ExchangeProblem>& problems)
      : format_(format), label_(label), problems_(problems), assembler_(format, label, std::move(sink), problems),
        stream_(*this) {}

  void Feed(std::string_view bytes) override {
    if (refused_) return;
    if (started_) return stream_.Feed(bytes);
    start_.append(bytes);
    if (start_.size() >= kByteOrderMark.size()) TakeStart();
  }

  void Finish() override {
    if (!started_) TakeStart();
    if (refused_) return;
    stream_.Finish();
    if (state_ == State::Header) {
      assembler_.Begin(1);
      assembler_.Problem(format_.columns.front().name, "no header row");
    }
  }

 private:
  enum class State { Header, Rows, HeaderFaulted, HeaderRefused };

  // The first bytes, once there are enough to tell the marks a file may
  // start with.
  void TakeStart() {
    started_ = true;
    if (StartsAsUtf16(start_)) {
      problems_.push_back({1, std::string(label_) + " is UTF-16; save it as UTF-8"});
      refused_ = true;
      return;
    }
    std::string_view text = start_;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    stream_.Feed(text);
    start_ = std::string();
  }

  void Row(const CsvRow& row) override {
    switch (state_) {
      case State::Header:
        assembler_.Begin(row.line);
        if (auto header = ReadHeader(format_, row, assembler_)) {
          columns_ = std::move(*header);
          state_ = State::Rows;
        } else {
          state_ = State::HeaderRefused;
        }
        return;
      case State::Rows:
        if (!IsEmptyRow(row)) ReadRow(columns_, row, assembler_, converted_);
        return;
      case State::HeaderFaulted:
      case State::HeaderRefused:
        return;
    }
  }

  void Fault(const CsvFault& fault) override {
    if (state_ == State::HeaderRefused) return;
    if (state_ == State::Header) state_ = State::HeaderFaulted;
    assembler_.Begin(fault.line);
    assembler_.Problem(fault.field < columns_.size() ? columns_[fault.field]->name
                                                      : "field " + std::to_string(fault.field + 1),
                       fault.what);
  }

  const ExchangeFormat& format_;
  std::string label_;
  std::vector<ExchangeProblem>& problems_;
  RecordAssembler assembler_;
  CsvStream stream_;
  std::vector<const ExchangeColumn*> columns_;
  Cp437Text converted_;
  State state_ = State::Header;
  std::string start_;
  bool started_ = false;
  bool refused_ = false;
};

}  // namespace

std::unique_ptr<ExchangeReader> CsvReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                                          std::vector<ExchangeProblem>& problems) {
  return std::make_unique<CsvRecordReader>(format, label, std::move(sink), problems);
}

}  // namespace clubdex
