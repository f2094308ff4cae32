#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Csv.h"
#include "ExchangeFormat.h"

namespace clubdex {

// A problem of an exchange file, told as "FILE:LINE: COLUMN: what is wrong".
struct ExchangeProblem {
  int line;
  std::string text;
};

// Where whole records read from an exchange file go as they come, each with
// the line it starts on.
using RecordSink = std::function<void(std::string_view record, int line)>;

// Reads an exchange file as its bytes come: hands each whole record to its
// sink and notes every problem.
class ExchangeReader {
 public:
  virtual ~ExchangeReader() = default;
  virtual void Feed(std::string_view bytes) = 0;
  // The file has ended.
  virtual void Finish() = 0;
  // The reader has refused the file and needs no more of it: the rest is not
  // read (an endless one included).
  virtual bool Stopped() const = 0;
};

// How much of an exchange file a reader takes, in bytes after decoding: no
// value of more than 4 KiB beyond the format's widest field (room for the
// blanks a value loses and for the three bytes of UTF-8 a letter may take),
// and no line of more than 1,000 fields (a header names a dozen).
CsvLimits ReadingLimits(const ExchangeFormat& format);

// The text of a problem of the file label.
std::string ProblemText(std::string_view label, int line, std::string_view column, std::string_view what);

// What an import does with a record whose name the data file holds.
enum class ExistingRecords {
  Refuse,  // the whole import is refused, naming each
  Skip,    // the stored record is left as it is
  Update,  // the record's non-empty fields replace the stored ones; the mark stays
};

// How a CSV is read beyond what its own bytes tell.
struct CsvOptions {
  char separator = '\0';           // '\0': comma, semicolon or tab, as the header splits
  std::string encoding;            // empty: UTF-8, or UTF-16 after its byte order mark
  bool skipUnknownColumns = false;
  bool transliterate = false;      // letters outside the code page as the nearest
  ExistingRecords existing = ExistingRecords::Refuse;
  bool dayFirst = false;           // a date with slashes is D/M/YYYY, not M/D/YYYY
};

// "PlayerName (Player Name), StreetAdd (Street Address), ...".
std::string AcceptedColumns(const ExchangeFormat& format);

// A CSV with a header row naming the columns: values trimmed of blanks on
// both sides, the name upper-cased; nothing is cut to fit. notes gets what
// was done without being refused (columns left out, letters replaced,
// dates, phone numbers and a cell's lines made to fit) and names worth a
// look.
std::unique_ptr<ExchangeReader> CsvReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                                          std::vector<ExchangeProblem>& problems, const CsvOptions& options,
                                          std::vector<ExchangeProblem>& notes);

// Lines as the purge writes them to DELETED.DTA: every column in order,
// code page 437, taken back as they were purged, with the mark cleared and
// the name under the form's rule.
std::unique_ptr<ExchangeReader> DeletedLinesReader(const ExchangeFormat& format, std::string_view label,
                                                   RecordSink sink, std::vector<ExchangeProblem>& problems);

}  // namespace clubdex
