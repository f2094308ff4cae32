#include "Csv.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace clubdex {

namespace {

void OnField(void* bytes, std::size_t length, void* stream) {
  static_cast<CsvStream*>(stream)->TakeField(
      std::string_view(length == 0 ? "" : static_cast<const char*>(bytes), length));
}

void OnRowEnd(int, void* stream) { static_cast<CsvStream*>(stream)->EndRow(); }

// libcsv is fed this much at a time and the field it builds measured in
// between: one past the limit is caught while libcsv holds at most this much
// more of it, however long the line.
constexpr std::size_t kParsePiece = 4096;

constexpr std::string_view kNotRead = "; the rest of the file is not read";

// libcsv would drop blanks and tabs around unquoted fields; they are data
// here, judged by the caller.
int NoSpace(unsigned char) { return 0; }

bool OnlyLineEnd(std::string_view line) { return line.find_first_not_of("\r\n") == std::string_view::npos; }

// Where the line starting at start ends, past its line end: LF, CR LF, or a
// CR alone, as older Mac programs end lines; npos when the text ends first
// (a CR last of all may yet be followed by its LF).
std::size_t LineEnd(std::string_view text, std::size_t start) {
  // Two vectorised scans rather than one byte at a time.
  const char* begin = text.data() + start;
  const char* newline = static_cast<const char*>(std::memchr(begin, '\n', text.size() - start));
  const char* stop = newline != nullptr ? newline : text.data() + text.size();
  const char* carriageReturn = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(stop - begin)));
  if (carriageReturn != nullptr) stop = carriageReturn;
  std::size_t end = static_cast<std::size_t>(stop - text.data());
  if (end == text.size()) return std::string_view::npos;
  if (text[end] == '\r') {
    if (end + 1 == text.size()) return std::string_view::npos;
    if (text[end + 1] == '\n') ++end;
  }
  return end + 1;
}

}  // namespace

CsvStream::CsvStream(CsvRowHandler& handler, CsvStreamOptions options) : handler_(handler), options_(options) {
  StartParser();
}

CsvStream::~CsvStream() {
  csv_free(parser_);
  delete parser_;
}

void CsvStream::StartParser() {
  if (parser_ == nullptr) parser_ = new csv_parser{};
  if (csv_init(parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  csv_set_space_func(parser_, NoSpace);
  csv_set_delim(parser_, static_cast<unsigned char>(separator_));
}

void CsvStream::SetSeparator(char separator) {
  separator_ = separator;
  csv_set_delim(parser_, static_cast<unsigned char>(separator_));
}

// The length is judged before the count, as the bytes come.
void CsvStream::TakeField(std::string_view bytes) {
  if (stopped_) return;
  if (bytes.size() > options_.limits.fieldBytes) return StopAtLongField();
  if (fields_ == options_.limits.fields) {
    return Stop("more than " + std::to_string(options_.limits.fields) + " fields" + std::string(kNotRead));
  }
  if (fields_ == row_.fields.size()) row_.fields.emplace_back();
  row_.fields[fields_++].assign(bytes);
}

void CsvStream::StopAtLongField() {
  Stop("a value of more than " + std::to_string(options_.limits.fieldBytes) + " bytes" + std::string(kNotRead));
}

// Also called from inside libcsv: the fault waits, as a row's failure does,
// until the parser has returned (TellStop).
void CsvStream::Stop(std::string what) {
  if (stopped_) return;
  stopped_ = true;
  stop_ = {row_.line, fields_, std::move(what), true};
}

void CsvStream::TellStop() {
  if (!stopped_ || stopTold_) return;
  stopTold_ = true;
  handler_.Fault(stop_);
}

// Called from inside libcsv, C code that a C++ exception must not cross:
// what the handler throws waits until the parser has returned.
void CsvStream::EndRow() {
  if (stopped_) return;
  row_.fields.resize(fields_);
  fields_ = 0;
  inRecord_ = false;
  try {
    handler_.Row(row_);
  } catch (...) {
    if (!failure_) failure_ = std::current_exception();
  }
}

void CsvStream::RethrowFailure() {
  if (!failure_) return;
  std::exception_ptr failure = failure_;
  failure_ = nullptr;
  std::rethrow_exception(failure);
}

void CsvStream::NoteFault(std::string what) {
  handler_.Fault({row_.line, fields_, std::move(what)});
  fields_ = 0;
  inRecord_ = false;
}

// The text is fed to the parser a line at a time so that each row knows the
// line it starts on; a row may run over several lines inside quotes.
// A line that starts a row and is the whole row, each quoted field opening
// at the field's start and closing just before a separator or the line's
// end, is taken apart here with memchr, since libcsv walks every byte
// through its state machine and a spreadsheet's lines are all of this kind
// ("SMITH, JOE" quoted included). libcsv reads every other line: a quote out
// of place, or a quoted field going on past the line's end.
bool CsvStream::SplitPlainLine(std::string_view line) {
  if (!options_.splitPlainLines || inRecord_) return false;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) return true;
  if (!FindFields(line)) return false;
  row_.line = line_;
  fields_ = 0;
  for (const FieldSpan& span : spans_) {
    const std::string_view bytes = line.substr(span.start, span.length);
    TakeField(span.doubledQuotes ? WithoutDoubledQuotes(bytes) : bytes);
    if (stopped_) break;
  }
  if (!stopped_) EndRow();
  RethrowFailure();
  TellStop();
  return true;
}

// Notes where each field's bytes lie in line (the quotes around a quoted
// one left out); false for a line libcsv must read.
bool CsvStream::FindFields(std::string_view line) {
  spans_.clear();
  const char* const begin = line.data();
  const std::size_t size = line.size();
  std::size_t at = 0;
  for (;;) {
    FieldSpan span{};
    std::size_t next;  // the byte after the field
    if (at < size && line[at] == '"') {
      span.start = at + 1;
      std::size_t from = at + 1;
      for (;;) {
        const void* quote = std::memchr(begin + from, '"', size - from);
        if (quote == nullptr) return false;
        const std::size_t closing = static_cast<std::size_t>(static_cast<const char*>(quote) - begin);
        if (closing + 1 < size && line[closing + 1] == '"') {
          span.doubledQuotes = true;
          from = closing + 2;
          continue;
        }
        span.length = closing - span.start;
        next = closing + 1;
        break;
      }
      if (next < size && line[next] != separator_) return false;
    } else {
      const void* separator = std::memchr(begin + at, separator_, size - at);
      next = separator == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(separator) - begin);
      span.start = at;
      span.length = next - at;
      if (std::memchr(begin + at, '"', span.length) != nullptr) return false;
    }
    spans_.push_back(span);
    if (next == size) return true;
    at = next + 1;
  }
}

// A quoted field's bytes with each "" as the " it stands for.
std::string_view CsvStream::WithoutDoubledQuotes(std::string_view bytes) {
  unquoted_.clear();
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    unquoted_.push_back(bytes[at]);
    if (bytes[at] == '"') ++at;
  }
  return unquoted_;
}

void CsvStream::FeedLine(std::string_view line) {
  ++line_;
  droppingLine_ = false;
  if (SplitPlainLine(line)) return;
  ParseLineStart(line);
}

// The start of a line too long to hold: to libcsv now, the rest as it comes.
void CsvStream::StreamLine(std::string_view start) {
  ++line_;
  droppingLine_ = false;
  streaming_ = true;
  streamedCr_ = start.back() == '\r';
  ParseLineStart(start);
}

void CsvStream::ParseLineStart(std::string_view start) {
  if (!inRecord_ && !OnlyLineEnd(start)) {
    inRecord_ = true;
    row_.line = line_;
  }
  ParseLinePart(start);
}

// After a fault the rest of its line is dropped and reading goes on at the
// next.
void CsvStream::ParseLinePart(std::string_view bytes) {
  if (droppingLine_ || stopped_) return;
  if (!Parse(bytes)) {
    csv_free(parser_);
    StartParser();
    NoteFault("a double quote that does not open or close the field");
    droppingLine_ = true;
  }
  TellStop();
}

// False at a double quote out of place.
bool CsvStream::Parse(std::string_view bytes) {
  while (!bytes.empty() && !stopped_) {
    const std::size_t piece = std::min(bytes.size(), kParsePiece);
    const std::size_t parsed = csv_parse(parser_, bytes.data(), piece, OnField, OnRowEnd, this);
    RethrowFailure();
    if (stopped_) break;
    // libcsv keeps a quote that may close the field in it until it sees
    // what follows: a byte more than the field holds. Judged before a quote
    // fault too, so that where the pieces were cut does not change which
    // fault a line gets.
    if (parser_->entry_pos > 0 && parser_->entry_pos - 1 > options_.limits.fieldBytes) {
      StopAtLongField();
      break;
    }
    if (parsed != piece) {
      if (csv_error(parser_) != CSV_EPARSE) throw std::bad_alloc();
      return false;
    }
    bytes.remove_prefix(piece);
  }
  return true;
}

void CsvStream::Feed(std::string_view bytes) {
  // An empty piece would end a line held back at its CR.
  if (bytes.empty() || stopped_) return;
  std::size_t start = 0;
  if (streaming_) {
    std::size_t end = streamedCr_ ? (bytes.front() == '\n' ? 1 : 0) : LineEnd(bytes, 0);
    if (end == std::string_view::npos) {
      streamedCr_ = bytes.back() == '\r';
      return ParseLinePart(bytes);
    }
    streaming_ = false;
    streamedCr_ = false;
    ParseLinePart(bytes.substr(0, end));
    start = end;
  } else if (!pendingLine_.empty()) {
    std::size_t end = LineEnd(bytes, 0);
    // A CR that ended the last piece ends its line here, with or without LF.
    if (pendingLine_.back() == '\r') end = bytes.front() == '\n' ? 1 : 0;
    if (end == std::string_view::npos) {
      pendingLine_.append(bytes);
      if (pendingLine_.size() > options_.heldLineBytes) {
        StreamLine(pendingLine_);
        pendingLine_.clear();
      }
      return;
    }
    pendingLine_.append(bytes.substr(0, end));
    FeedLine(pendingLine_);
    pendingLine_.clear();
    start = end;
  }
  while (start < bytes.size() && !stopped_) {
    std::size_t end = LineEnd(bytes, start);
    if (end == std::string_view::npos) {
      const std::string_view rest = bytes.substr(start);
      if (rest.size() > options_.heldLineBytes) {
        StreamLine(rest);
      } else {
        pendingLine_.assign(rest);
      }
      return;
    }
    FeedLine(bytes.substr(start, end - start));
    start = end;
  }
}

void CsvStream::Finish() {
  if (!pendingLine_.empty() && !stopped_) FeedLine(pendingLine_);
  pendingLine_.clear();
  streaming_ = false;
  if (stopped_) return;
  const int unclosed = csv_fini(parser_, OnField, OnRowEnd, this);
  RethrowFailure();
  if (stopped_) return TellStop();
  if (unclosed != 0) NoteFault("a quoted field that is not closed before the end of the file");
}

void AppendQuotedField(std::string& out, std::string_view field) {
  std::size_t at = out.size();
  std::size_t length = csv_write(nullptr, 0, field.data(), field.size());
  out.resize(at + length);
  csv_write(out.data() + at, length, field.data(), field.size());
}

namespace {

bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

void AppendCsvLine(std::string& out, std::span<const std::string> fields, Quoting quoting) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) out += ',';
    first = false;
    if (quoting == Quoting::Always || NeedsQuotes(field)) {
      AppendQuotedField(out, field);
    } else {
      out += field;
    }
  }
  out += "\r\n";
}

}  // namespace clubdex
