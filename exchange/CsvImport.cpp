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

void StoreValue(const ExchangeColumn& column, std::string_view value, RecordAssembler& assembler) {
  Cp437Text text = Utf8ToCp437(value);
  if (!text.problem.empty()) return assembler.Problem(column.name, text.problem);
  if (text.bytes.find('"') != std::string::npos) return assembler.Problem(column.name, "holds a double quote");
  std::string bytes(TrimBlanks(text.bytes));
  switch (column.kind) {
    case ColumnKind::Name:
      return assembler.Store(column, UpperCaseLetters(bytes));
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

void ReadRow(const std::vector<const ExchangeColumn*>& columns, const CsvRow& row, RecordAssembler& assembler) {
  assembler.Begin(row.line);
  std::size_t shared = std::min(columns.size(), row.fields.size());
  for (std::size_t i = 0; i < shared; ++i) StoreValue(*columns[i], row.fields[i], assembler);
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

}  // namespace

ImportedRecords RecordsFromCsv(const ExchangeFormat& format, std::string_view csv, std::string_view label) {
  ImportedRecords result;
  RecordAssembler assembler(format, label, result);
  if (StartsAsUtf16(csv)) {
    result.problems.push_back({1, std::string(label) + " is UTF-16; save it as UTF-8"});
    return result;
  }
  if (csv.starts_with(kByteOrderMark)) csv.remove_prefix(kByteOrderMark.size());
  CsvText text = ParseCsv(csv);
  std::vector<const ExchangeColumn*> columns;
  auto reportFaults = [&] {
    for (const CsvFault& fault : text.faults) {
      assembler.Begin(fault.line);
      assembler.Problem(fault.field < columns.size() ? columns[fault.field]->name
                                                      : "field " + std::to_string(fault.field + 1),
                        fault.what);
    }
  };
  bool headerFault = !text.faults.empty() && (text.rows.empty() || text.faults.front().line < text.rows.front().line);
  if (headerFault) {
    reportFaults();
    return result;
  }
  if (text.rows.empty()) {
    assembler.Begin(1);
    assembler.Problem(format.columns.front().name, "no header row");
    return result;
  }
  assembler.Begin(text.rows.front().line);
  auto header = ReadHeader(format, text.rows.front(), assembler);
  if (!header) return result;
  columns = *header;
  for (std::size_t i = 1; i < text.rows.size(); ++i) {
    if (!IsEmptyRow(text.rows[i])) ReadRow(columns, text.rows[i], assembler);
  }
  reportFaults();
  return result;
}

}  // namespace clubdex
