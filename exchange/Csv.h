#pragma once

#include <cstddef>
#include <cstdint>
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
// after a closing quote, or a quoted field still open at the end of the text;
// or one past the limits, after which the text is read no further.
struct CsvFault {
  int line = 0;            // where its row starts
  std::size_t field = 0;   // counted from 0
  std::string what;
  bool last = false;       // the stream takes nothing after it
};

// What a stream holds at most of a text, whatever the text: a field of more
// bytes, or a row of more fields, stops it at once, before the memory is
// spent, so that a file of one endless field or a header of millions of
// columns costs no more than a sound one.
struct CsvLimits {
  std::size_t fieldBytes = SIZE_MAX;
  std::size_t fields = SIZE_MAX;
};

struct CsvStreamOptions {
  CsvLimits limits;
  // false: every line goes through libcsv (for tests).
  bool splitPlainLines = true;
  // A line longer than this is handed to libcsv as it comes rather than
  // held whole; smaller in tests, to take that way often.
  std::size_t heldLineBytes = 64 << 10;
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
// no row; reading goes on at the next line, except after a fault past the
// limits, the last thing the stream hands on.
class CsvStream {
 public:
  explicit CsvStream(CsvRowHandler& handler, CsvStreamOptions options = {});
  ~CsvStream();
  CsvStream(const CsvStream&) = delete;
  CsvStream& operator=(const CsvStream&) = delete;

  // The byte between fields, a comma unless set before the first Feed.
  void SetSeparator(char separator);

  void Feed(std::string_view bytes);
  // The text has ended.
  void Finish();
  // A limit was passed: nothing more is read, and the rest of the text need
  // not be fed.
  bool Stopped() const { return stopped_; }

  // Used by the parser's callbacks.
  void TakeField(std::string_view bytes);
  void EndRow();

 private:
  void FeedLine(std::string_view line);
  void StreamLine(std::string_view start);
  void ParseLineStart(std::string_view start);
  void ParseLinePart(std::string_view bytes);
  bool Parse(std::string_view bytes);
  bool SplitPlainLine(std::string_view line);
  bool FindFields(std::string_view line);
  std::string_view WithoutDoubledQuotes(std::string_view bytes);
  void StartParser();
  void NoteFault(std::string what);
  void StopAtLongField();
  void Stop(std::string what);
  void TellStop();
  void RethrowFailure();

  CsvRowHandler& handler_;
  CsvStreamOptions options_;
  char separator_ = ',';
  ::csv_parser* parser_ = nullptr;
  CsvRow row_;
  // Where the fields of a line split here lie in it.
  struct FieldSpan {
    std::size_t start;
    std::size_t length;
    bool doubledQuotes;
  };
  std::vector<FieldSpan> spans_;
  std::string unquoted_;
  std::size_t fields_ = 0;
  std::string pendingLine_;  // the start of a line the last piece cut
  bool streaming_ = false;   // the current line goes to libcsv as it comes
  bool streamedCr_ = false;  // ... and its last byte was a CR, which a LF may follow
  bool droppingLine_ = false;  // the rest of the line after a fault
  int line_ = 0;
  bool inRecord_ = false;
  bool stopped_ = false;
  CsvFault stop_;
  bool stopTold_ = false;
  std::exception_ptr failure_;
};

enum class Quoting { WhereNeeded, Always };

// Appends one field in double quotes, the quotes inside it doubled.
void AppendQuotedField(std::string& out, std::string_view field);

// Appends one CSV line of the fields and CR LF. Quotes inside a quoted field
// are doubled.
void AppendCsvLine(std::string& out, std::span<const std::string> fields, Quoting quoting);

}  // namespace clubdex
