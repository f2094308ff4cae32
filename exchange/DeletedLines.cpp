#include "Csv.h"
#include "ImportedRecords.h"
#include "NameIndex.h"
#include "RecordAssembler.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

std::string_view WithoutLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

void ReadDeletedLine(const ExchangeFormat& format, const CsvRow& row, RecordAssembler& assembler) {
  assembler.Begin(row.line);
  if (row.fields.size() != format.columns.size()) {
    assembler.Problem(format.columns.front().name, std::to_string(row.fields.size()) + " fields where a purged record has " +
                                                       std::to_string(format.columns.size()));
    return;
  }
  for (std::size_t i = 0; i < row.fields.size(); ++i) {
    const ExchangeColumn& column = format.columns[i];
    // The purge removed only trailing blanks; every other byte, quotes and
    // line ends of records from elsewhere included, goes back as it was.
    std::string_view bytes = TrimTrailingBlanks(row.fields[i]);
    if (column.kind == ColumnKind::Name) {
      // Under the rule the form and the import keep, or the player could
      // not be looked up and a second one of the same name could be added.
      assembler.Store(column, UpperCaseLetters(std::string(WithoutLeadingBlanks(bytes))));
    } else if (column.kind != ColumnKind::Mark) {
      assembler.Store(column, bytes);
    } else if (bytes != "*" && !bytes.empty()) {
      assembler.Problem(column.name, "neither * nor empty");
    }
  }
  assembler.Finish();
}

}  // namespace

ImportedRecords RecordsFromDeletedLines(const ExchangeFormat& format, std::string_view lines,
                                        std::string_view label) {
  ImportedRecords result;
  RecordAssembler assembler(format, label, result);
  CsvText text = ParseCsv(lines);
  for (const CsvRow& row : text.rows) ReadDeletedLine(format, row, assembler);
  for (const CsvFault& fault : text.faults) {
    assembler.Begin(fault.line);
    assembler.Problem(fault.field < format.columns.size() ? format.columns[fault.field].name
                                                           : "field " + std::to_string(fault.field + 1),
                      fault.what);
  }
  return result;
}

}  // namespace clubdex
