#pragma once

#include <cstddef>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// libcsv's parser, known only to Csv.cpp.
struct csv_parser;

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

// What a CSV stream hands on, one row or fault at a time. The row's storage
// is reused for the next row.
class CsvRowHandler {
 public:
  virtual ~CsvRowHandler() = default;
  virtual void Row(const CsvRow& row) = 0;
  virtual void Fault(const CsvFault& fault) = 0;
};

// Splits CSV (RFC 4180, with CR LF, LF or CR line ends) into rows as its
// bytes come, in pieces of any size. Empty lines give no row; blanks and
// tabs are kept as they are; bytes are not decoded. A row with a fault gives
// no row; reading goes on at the next line.
class CsvStream {
 public:
  // splitPlainLines false: every line goes through libcsv (for tests).
  explicit CsvStream(CsvRowHandler& handler, bool splitPlainLines = true);
  ~CsvStream();
  CsvStream(const CsvStream&) = delete;
  CsvStream& operator=(const CsvStream&) = delete;

  // The byte between fields, a comma unless set before the first Feed.
  void SetSeparator(char separator);

  void Feed(std::string_view bytes);
  // The text has ended.
  void Finish();

  // Used by the parser's callbacks.
  void TakeField(std::string_view bytes);
  void EndRow();

 private:
  void FeedLine(std::string_view line);
  bool SplitPlainLine(std::string_view line);
  void StartParser();
  void NoteFault(std::string what);
  void RethrowFailure();

  CsvRowHandler& handler_;
  bool splitPlainLines_;
  char separator_ = ',';
  ::csv_parser* parser_ = nullptr;
  CsvRow row_;
  std::size_t fields_ = 0;
  std::string pendingLine_;  // the start of a line the last piece cut
  int line_ = 0;
  bool inRecord_ = false;
  std::exception_ptr failure_;
};

enum class Quoting { WhereNeeded, Always };

// Appends one field in double quotes, the quotes inside it doubled.
void AppendQuotedField(std::string& out, std::string_view field);

// Appends one CSV line of the fields and CR LF. Quotes inside a quoted field
// are doubled.
void AppendCsvLine(std::string& out, std::span<const std::string> fields, Quoting quoting);

}  // namespace clubdex
