#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ExchangeFormat.h"

namespace clubdex {

// A problem of an exchange file, told as "FILE:LINE: COLUMN: what is wrong".
struct ExchangeProblem {
  int line;
  std::string text;
};

// Whole records read from an exchange file, each with the line it starts
// on, and every problem found.
struct ImportedRecords {
  std::vector<std::string> records;
  std::vector<int> lines;
  std::vector<ExchangeProblem> problems;
};

// The text of a problem of the file label.
std::string ProblemText(std::string_view label, int line, std::string_view column, std::string_view what);

// A CSV with a header row naming the columns, in UTF-8: values trimmed of
// blanks on both sides, the name upper-cased; nothing is cut to fit.
ImportedRecords RecordsFromCsv(const ExchangeFormat& format, std::string_view csv, std::string_view label);

// Lines as the purge writes them to DELETED.DTA: every column in order,
// code page 437, taken back as they were purged, with the mark cleared.
ImportedRecords RecordsFromDeletedLines(const ExchangeFormat& format, std::string_view lines,
                                        std::string_view label);

}  // namespace clubdex
