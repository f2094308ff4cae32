#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clubdex {

// One record of a CSV text: its fields as bytes, and the line it starts on.
struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

// A row that is not well-formed: a double quote inside an unquoted field or
// after a closing quote, or a quoted field still open at the end of the text.
struct CsvFault {
  int line = 0;            // where its row starts
  std::size_t field = 0;   // counted from 0
  std::string what;
};

struct CsvText {
  std::vector<CsvRow> rows;
  std::vector<CsvFault> faults;
};

// Splits CSV (RFC 4180, with CR LF, LF or CR line ends) into rows. Empty lines
// give no row; blanks and tabs are kept as they are; bytes are not decoded.
// A row with a fault gives no row; reading goes on at the next line.
CsvText ParseCsv(std::string_view text);

enum class Quoting { WhereNeeded, Always };

// Appends one field in double quotes, the quotes inside it doubled.
void AppendQuotedField(std::string& out, std::string_view field);

// Appends one CSV line of the fields and CR LF. Quotes inside a quoted field
// are doubled.
void AppendCsvLine(std::string& out, std::span<const std::string> fields, Quoting quoting);

}  // namespace clubdex
