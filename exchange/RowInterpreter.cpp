#include "RowInterpreter.h"

#include <algorithm>

#include "BlankText.h"
#include "CellLines.h"
#include "CodePageLetters.h"
#include "CountedText.h"
#include "PhoneNumber.h"

namespace clubdex {

namespace {

// A spreadsheet writes a row it holds no data for as commas alone.
bool IsEmptyRow(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& field) { return TrimBlanks(field).empty(); });
}

std::string Fields(std::size_t count) { return Counted(static_cast<std::int64_t>(count), "field"); }

}  // namespace

ExchangeProblem AcceptedColumnsLine(const ExchangeFormat& format, std::string_view label, int line) {
  return {line, std::string(label) + ":" + std::to_string(line) + ": accepted columns: " + AcceptedColumns(format)};
}

RowInterpreter::RowInterpreter(const ExchangeFormat& format, const ColumnKeys& keys, std::string_view label,
                               const CsvOptions& options, RecordAssembler& assembler, ImportNotes& notes,
                               std::vector<ExchangeProblem>& problems)
    : format_(format),
      keys_(keys),
      label_(label),
      letters_(options.transliterate ? Letters::Nearest : Letters::Exact),
      skipUnknownColumns_(options.skipUnknownColumns),
      slashOrder_(options.dayFirst ? SlashOrder::DayFirst : SlashOrder::MonthFirst),
      lettersMayBeLost_(!options.encoding.empty()),
      assembler_(assembler),
      notes_(notes),
      problems_(problems) {}

void RowInterpreter::Row(const CsvRow& row) {
  switch (state_) {
    case State::Header:
      return ReadHeader(row);
    case State::Rows:
      if (tooMany_ || IsEmptyRow(row)) return;
      ReadRecord(row);
      tooMany_ = assembler_.TooManyProblems();
      return;
    case State::HeaderFaulted:
    case State::HeaderRefused:
      return;
  }
}

void RowInterpreter::Fault(const CsvFault& fault) {
  if (state_ == State::HeaderRefused || tooMany_) return;
  assembler_.Begin(fault.line);
  const bool named = fault.field < columns_.size() && columns_[fault.field] != nullptr;
  assembler_.Problem(named ? columns_[fault.field]->name : "field " + std::to_string(fault.field + 1), fault.what);
  if (state_ == State::Header) {
    state_ = State::HeaderFaulted;
    problems_.push_back(AcceptedColumnsLine(format_, label_, fault.line));
  }
  tooMany_ = assembler_.TooManyProblems();
}

void RowInterpreter::Finish() {
  if (state_ != State::Header) return;
  assembler_.Begin(1);
  assembler_.Problem(format_.columns.front().name, "no header row");
  problems_.push_back(AcceptedColumnsLine(format_, label_, 1));
}

// The format's column for each field of the header row; every problem of
// the header is noted, and then no line is read.
void RowInterpreter::ReadHeader(const CsvRow& header) {
  assembler_.Begin(header.line);
  std::string leftOut;
  bool good = true;
  for (const std::string& field : header.fields) {
    std::string_view name = TrimBlanks(field);
    const ExchangeColumn* column = name.empty() ? nullptr : keys_.Named(name);
    if (name.empty()) {
      assembler_.Problem("field " + std::to_string(columns_.size() + 1), "no column name");
      good = false;
    } else if (column == nullptr && skipUnknownColumns_) {
      leftOut += (leftOut.empty() ? "" : ", ") + std::string(name);
    } else if (column == nullptr) {
      assembler_.Problem(name, "unknown column; add --skip-unknown-columns to leave it out");
      good = false;
    } else if (std::find(columns_.begin(), columns_.end(), column) != columns_.end()) {
      assembler_.Problem(name, "column named twice");
      good = false;
    }
    columns_.push_back(column);
  }
  for (const ExchangeColumn& column : format_.columns) {
    if (column.kind == ColumnKind::Name && std::find(columns_.begin(), columns_.end(), &column) == columns_.end()) {
      assembler_.Problem(column.name, "column missing");
      good = false;
    }
  }
  if (!good) {
    columns_.clear();
    state_ = State::HeaderRefused;
    problems_.push_back(AcceptedColumnsLine(format_, label_, header.line));
    return;
  }
  state_ = State::Rows;
  if (!leftOut.empty()) {
    notes_.AddLine(header.line, label_ + ":" + std::to_string(header.line) + ": " + leftOut + ": columns left out");
  }
}

void RowInterpreter::ReadRecord(const CsvRow& row) {
  assembler_.Begin(row.line);
  const std::size_t shared = std::min(columns_.size(), row.fields.size());
  for (std::size_t i = 0; i < shared; ++i) {
    if (columns_[i] != nullptr) StoreValue(*columns_[i], row.fields[i], row.line);
  }
  CheckFieldCount(row);
  assembler_.Finish();
}

void RowInterpreter::CheckFieldCount(const CsvRow& row) {
  if (row.fields.size() == columns_.size()) return;
  std::string counts =
      "the line has " + Fields(row.fields.size()) + ", the header names " + std::to_string(columns_.size());
  if (row.fields.size() > columns_.size()) {
    assembler_.Problem("field " + std::to_string(columns_.size() + 1), counts);
  } else if (columns_[row.fields.size()] == nullptr) {
    assembler_.Problem("field " + std::to_string(row.fields.size() + 1), "missing: " + counts);
  } else {
    assembler_.Problem(columns_[row.fields.size()]->name, "missing: " + counts);
  }
}

// Every value of a file passes here: what is rare (a line break, a
// problem, a replaced letter, a kind other than plain text) is handed to a
// function of its own, so that the common way stays short.
void RowInterpreter::StoreValue(const ExchangeColumn& column, std::string_view field, int line) {
  std::string_view value = TrimBlanks(field);
  hint_.clear();
  Utf8ToCp437(value, converted_, letters_);
  if (converted_.lineBreak) [[unlikely]] {
    value = JoinedLines(column, value, line);
  }
  if (!converted_.problem.empty() || converted_.bytes.find('"') != std::string::npos) [[unlikely]] {
    return RefuseConverted(column);
  }
  std::string_view bytes = converted_.bytes;
  if (column.kind != ColumnKind::Text) {
    const std::optional<std::string_view> kindBytes = KindBytes(column, value, line);
    if (!kindBytes) return;
    bytes = *kindBytes;
  }
  if (converted_.changed) [[unlikely]] {
    NoteNearestLetters(column, value, bytes, line);
  }
  assembler_.Store(column, bytes, hint_);
}

// A cell of several lines joined into one and converted again: the joined
// text, which hint_ tells of. Looked for only once the conversion has met a
// line break, since few cells hold one.
std::string_view RowInterpreter::JoinedLines(const ExchangeColumn& column, std::string_view value, int line) {
  hint_ = std::to_string(JoinLines(value, joined_)) + " lines joined into one";
  notes_.Add(NoteKind::JoinedLines, line, column.name, hint_ + ": " + joined_);
  Utf8ToCp437(joined_, converted_, letters_);
  return joined_;
}

// Why converted_ cannot be stored.
void RowInterpreter::RefuseConverted(const ExchangeColumn& column) {
  if (converted_.problem.empty()) return assembler_.Problem(column.name, "holds a double quote");
  assembler_.Problem(column.name, converted_.nearestExists
                                      ? converted_.problem + "; add --transliterate to store the nearest letter"
                                      : converted_.problem);
}

void RowInterpreter::NoteNearestLetters(const ExchangeColumn& column, std::string_view value, std::string_view bytes,
                                        int line) {
  notes_.Add(NoteKind::NearestLetters, line, column.name, std::string(value) + " stored as " + Cp437ToUtf8(bytes));
}

// What the column's kind makes of converted_; nothing, its problem noted,
// for a value the kind refuses.
std::optional<std::string_view> RowInterpreter::KindBytes(const ExchangeColumn& column, std::string_view value,
                                                          int line) {
  switch (column.kind) {
    case ColumnKind::Name:
      return NameBytes(column, line);
    case ColumnKind::Mark:
      if (converted_.bytes != "*" && !converted_.bytes.empty()) {
        assembler_.Problem(column.name, "neither * nor empty");
        return std::nullopt;
      }
      return converted_.bytes;
    case ColumnKind::Date:
      return DateBytes(column, value, line);
    case ColumnKind::Phone:
      return PhoneBytes(column, value, line);
    case ColumnKind::Text:
      break;
  }
  return converted_.bytes;
}

// The name in capitals. A text saved in a code of one byte a letter (it was
// given --encoding) may have lost letters the code lacks: office programs
// save each as a ?, which is worth a look in a name.
std::string_view RowInterpreter::NameBytes(const ExchangeColumn& column, int line) {
  kindBytes_ = UpperCaseLetters(converted_.bytes);
  if (lettersMayBeLost_ && kindBytes_.find('?') != std::string::npos) {
    notes_.Add(NoteKind::QuestionMark, line, column.name,
               Cp437ToUtf8(kindBytes_) + ": a ? often stands for a letter the spreadsheet could not save");
  }
  return kindBytes_;
}

// A date too long for its field is stored as MM/DD/YY when it reads as one,
// the value noted once for its column.
std::string_view RowInterpreter::DateBytes(const ExchangeColumn& column, std::string_view value, int line) {
  if (converted_.bytes.size() <= static_cast<std::size_t>(column.width)) return converted_.bytes;
  std::optional<std::string> date = ShortDate(converted_.bytes, slashOrder_);
  if (!date) {
    hint_ += (hint_.empty() ? "" : "; ") + std::string("write dates as MM/DD/YY");
    return converted_.bytes;
  }
  notes_.AddOnce(NoteKind::ShortDate, line, column.name, value, std::string(value) + " stored as " + *date);
  kindBytes_ = std::move(*date);
  return kindBytes_;
}

// A phone number too long for its field is stored shorter where it can be,
// and noted.
std::string_view RowInterpreter::PhoneBytes(const ExchangeColumn& column, std::string_view value, int line) {
  const std::size_t width = static_cast<std::size_t>(column.width);
  if (converted_.bytes.size() <= width) return converted_.bytes;
  std::optional<std::string> phone = FittedPhone(converted_.bytes, width);
  if (!phone) return converted_.bytes;
  notes_.Add(NoteKind::FittedPhone, line, column.name, std::string(value) + " stored as " + *phone);
  kindBytes_ = std::move(*phone);
  return kindBytes_;
}

}  // namespace clubdex
