#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "KeyedRecordFile.h"

namespace clubdex {

// How a column's text becomes bytes of the record: the key name (upper-cased
// as the forms do), plain text, or the deletion mark ("*" or empty).
enum class ColumnKind { Name, Text, Mark };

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
  std::string recordsWord;
};

}  // namespace clubdex
