#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ColumnKeys.h"
#include "Csv.h"
#include "ImportNotes.h"
#include "ImportedRecords.h"
#include "RecordAssembler.h"
#include "ShortDate.h"
#include "TextCoding.h"

namespace clubdex {

// What the rows of an import's CSV mean: the first row names the columns, by
// their names or aliases, and each row after it is a record, its values put
// through the rules that make a spreadsheet's text fit the fields. A fault
// before the header, or a header with a problem, leaves every later row
// unread. Rules that take or leave a whole row belong here too.
class RowInterpreter final : public CsvRowHandler {
 public:
  RowInterpreter(const ExchangeFormat& format, const ColumnKeys& keys, std::string_view label,
                 const CsvOptions& options, RecordAssembler& assembler, ImportNotes& notes,
                 std::vector<ExchangeProblem>& problems);

  void Row(const CsvRow& row) override;
  void Fault(const CsvFault& fault) override;
  // The text has ended: one that had no header row is refused.
  void Finish();
  // So many problems that the rest of the file is not worth reading.
  bool TooManyProblems() const { return tooMany_; }

 private:
  enum class State { Header, Rows, HeaderFaulted, HeaderRefused };

  void ReadHeader(const CsvRow& header);
  void ReadRecord(const CsvRow& row);
  void StoreValue(const ExchangeColumn& column, std::string_view field, int line);
  std::string_view JoinedLines(const ExchangeColumn& column, std::string_view value, int line);
  void RefuseConverted(const ExchangeColumn& column);
  void NoteNearestLetters(const ExchangeColumn& column, std::string_view value, std::string_view bytes, int line);
  std::optional<std::string_view> KindBytes(const ExchangeColumn& column, std::string_view value, int line);
  std::string_view NameBytes(const ExchangeColumn& column, int line);
  std::string_view DateBytes(const ExchangeColumn& column, std::string_view value, int line);
  std::string_view PhoneBytes(const ExchangeColumn& column, std::string_view value, int line);
  void CheckFieldCount(const CsvRow& row);

  const ExchangeFormat& format_;
  const ColumnKeys& keys_;
  std::string label_;
  Letters letters_;
  bool skipUnknownColumns_;
  SlashOrder slashOrder_;
  bool lettersMayBeLost_;
  RecordAssembler& assembler_;
  ImportNotes& notes_;
  std::vector<ExchangeProblem>& problems_;
  State state_ = State::Header;
  std::vector<const ExchangeColumn*> columns_;  // by field; nullptr for one left out
  Cp437Text converted_;                         // reused from value to value
  std::string kindBytes_;                       // ... and what the column's kind made of it
  std::string joined_;                          // ... and the lines of a cell joined
  std::string hint_;                            // what a value too long is told besides its length
  bool tooMany_ = false;
};

// The line that follows a header problem: every column name the format takes.
ExchangeProblem AcceptedColumnsLine(const ExchangeFormat& format, std::string_view label, int line);

}  // namespace clubdex
