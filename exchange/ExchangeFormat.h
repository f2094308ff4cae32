#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "KeyedRecordFile.h"

namespace clubdex {

// How a column's text becomes bytes of the record: the key name (upper-cased
// as the forms do), plain text, a date or a phone number (text that an
// import makes fit the field where it is too long and can be written
// shorter), or the deletion mark ("*" or empty).
enum class ColumnKind { Name, Text, Date, Phone, Mark };

struct ExchangeColumn {
  std::string name;  // in the header row, as the form shows the field
  std::size_t offset;
  int width;
  ColumnKind kind;
  std::vector<std::string> aliases;  // other headers taken for it: the form's labels
};

// What a program exchanges: its data file, the columns of a record in the
// order they are written, and the word the program counts its records in.
struct ExchangeFormat {
  RecordFileParams file;
  std::vector<ExchangeColumn> columns;
  std::string recordNoun;  // in the singular: "player"
  // Where a record already is, as an import's summary says it: "on the
  // roster".
  std::string whereKept;
};

}  // namespace clubdex
