#include "Csv.h"

#include <csv.h>

#include <new>

namespace clubdex {

namespace {

struct Collector {
  CsvText text;
  std::vector<std::string> fields;
  int recordLine = 0;
  bool inRecord = false;
};

void OnField(void* bytes, std::size_t length, void* data) {
  auto& collector = *static_cast<Collector*>(data);
  collector.fields.emplace_back(length == 0 ? std::string() : std::string(static_cast<const char*>(bytes), length));
}

void OnRowEnd(int, void* data) {
  auto& collector = *static_cast<Collector*>(data);
  collector.text.rows.push_back({collector.recordLine, std::move(collector.fields)});
  collector.fields.clear();
  collector.inRecord = false;
}

// libcsv would drop blanks and tabs around unquoted fields; they are data
// here, judged by the caller.
int NoSpace(unsigned char) { return 0; }

bool OnlyLineEnd(std::string_view line) { return line.find_first_not_of("\r\n") == std::string_view::npos; }

// Where the line starting at start ends, past its line end: LF, CR LF, or a
// CR alone, as older Mac programs end lines.
std::size_t LineEnd(std::string_view text, std::size_t start) {
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) return text.size();
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
  return end + 1;
}

class Parser {
 public:
  Parser() { Start(); }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // False at a stray double quote; the parser then starts afresh.
  bool Feed(std::string_view bytes, Collector& collector) {
    if (csv_parse(&parser_, bytes.data(), bytes.size(), OnField, OnRowEnd, &collector) == bytes.size()) return true;
    if (csv_error(&parser_) != CSV_EPARSE) throw std::bad_alloc();
    csv_free(&parser_);
    Start();
    return false;
  }
  // False when the text ends inside a quoted field.
  bool Finish(Collector& collector) { return csv_fini(&parser_, OnField, OnRowEnd, &collector) == 0; }

 private:
  void Start() {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    csv_set_space_func(&parser_, NoSpace);
  }

  csv_parser parser_{};
};

void NoteFault(Collector& collector, std::string what) {
  collector.text.faults.push_back({collector.recordLine, collector.fields.size(), std::move(what)});
  collector.fields.clear();
  collector.inRecord = false;
}

}  // namespace

// The text is fed a line at a time so that each row knows the line it
// starts on; a row may run over several lines inside quotes.
CsvText ParseCsv(std::string_view text) {
  Collector collector;
  Parser parser;
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = LineEnd(text, start);
    std::string_view bytes = text.substr(start, end - start);
    ++line;
    if (!collector.inRecord && !OnlyLineEnd(bytes)) {
      collector.inRecord = true;
      collector.recordLine = line;
    }
    if (!parser.Feed(bytes, collector)) NoteFault(collector, "a double quote that does not open or close the field");
    start = end;
  }
  if (!parser.Finish(collector)) NoteFault(collector, "a quoted field that is not closed before the end of the file");
  return std::move(collector.text);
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
