#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <optional>

#include "BlankText.h"
#include "CodePageLetters.h"
#include "Csv.h"
#include "ImportedRecords.h"
#include "RecordAssembler.h"
#include "TextCoding.h"

namespace clubdex {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kSeparators[] = {',', ';', '\t'};
constexpr std::size_t kFieldMargin = 4 << 10;
constexpr std::size_t kMaxFields = 1000;
// Replaced values listed; the rest are counted, or the list would grow with
// the file.
constexpr std::size_t kMaxNotes = 1000;
// A header line longer than this chooses its separator from its start: a
// dozen names take a few hundred bytes, and the rest need not be held.
constexpr std::size_t kHeldHeaderBytes = 64 << 10;

// What an office program saves as "Unicode text", named by its byte order
// mark; nothing when the text does not start with one.
std::optional<std::string> Utf16Named(std::string_view csv) {
  if (csv.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (csv.starts_with("\xFE\xFF")) return "UTF-16BE";
  return std::nullopt;
}

// Letters and digits only, in capitals: "Player's Age" and "PLAYERSAGE"
// are one header. Bytes beyond ASCII are letters of the UTF-8 text.
std::string HeaderKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte)) key += static_cast<char>(byte < 0x80 ? std::toupper(byte) : byte);
  }
  return key;
}

// The format's columns by the keys of their names and aliases, made once: a
// header line may bring thousands of names to look up. A header names a
// column when the two are equal ignoring case, blanks and punctuation, or
// when it so names one of the column's aliases.
class ColumnKeys {
 public:
  explicit ColumnKeys(const ExchangeFormat& format) {
    for (const ExchangeColumn& column : format.columns) {
      keys_.push_back({HeaderKey(column.name), &column});
      for (const std::string& alias : column.aliases) keys_.push_back({HeaderKey(alias), &column});
    }
  }

  // The first column, in the format's order, that the header names.
  const ExchangeColumn* Named(std::string_view name) const {
    const std::string key = HeaderKey(name);
    if (key.empty()) return nullptr;
    auto found = std::find_if(keys_.begin(), keys_.end(), [&](const auto& entry) { return entry.first == key; });
    return found == keys_.end() ? nullptr : found->second;
  }

 private:
  std::vector<std::pair<std::string, const ExchangeColumn*>> keys_;
};

// A spreadsheet writes a row it holds no data for as commas alone.
bool IsEmptyRow(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& field) { return TrimBlanks(field).empty(); });
}

// The format's column for each field of the header row (nullptr for one
// left out); every problem of the header is noted, and then no line is read.
std::optional<std::vector<const ExchangeColumn*>> ReadHeader(const ExchangeFormat& format, const ColumnKeys& keys,
                                                             const CsvRow& header, bool skipUnknown,
                                                             RecordAssembler& assembler, std::string& leftOut) {
  std::vector<const ExchangeColumn*> columns;
  bool good = true;
  for (const std::string& field : header.fields) {
    std::string_view name = TrimBlanks(field);
    const ExchangeColumn* column = name.empty() ? nullptr : keys.Named(name);
    if (name.empty()) {
      assembler.Problem("field " + std::to_string(columns.size() + 1), "no column name");
      good = false;
    } else if (column == nullptr && skipUnknown) {
      leftOut += (leftOut.empty() ? "" : ", ") + std::string(name);
    } else if (column == nullptr) {
      assembler.Problem(name, "unknown column; add --skip-unknown-columns to leave it out");
      good = false;
    } else if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
      assembler.Problem(name, "column named twice");
      good = false;
    }
    columns.push_back(column);
  }
  for (const ExchangeColumn& column : format.columns) {
    if (column.kind == ColumnKind::Name && std::find(columns.begin(), columns.end(), &column) == columns.end()) {
      assembler.Problem(column.name, "column missing");
      good = false;
    }
  }
  if (!good) return std::nullopt;
  return columns;
}

// The fields of the first row of text split at separator.
class FirstRow final : private CsvRowHandler {
 public:
  FirstRow(std::string_view text, char separator) {
    CsvStream stream(*this, {.limits = {}, .splitPlainLines = false});
    stream.SetSeparator(separator);
    stream.Feed(text);
    stream.Finish();
  }
  std::vector<std::string> fields;

 private:
  void Row(const CsvRow& row) override {
    if (fields.empty()) fields = row.fields;
  }
  void Fault(const CsvFault&) override {}
};

// The separator under which the header line names the most columns, the
// earlier of kSeparators on a tie; '\0' when none names any. Of the start
// of a longer line, only the fields it holds whole are counted.
char SeparatorOf(const ColumnKeys& keys, std::string_view headerLine, bool lineStart) {
  char best = '\0';
  int bestCount = 0;
  for (char separator : kSeparators) {
    std::string_view whole = headerLine;
    if (lineStart) {
      const std::size_t cut = whole.rfind(separator);
      whole = whole.substr(0, cut == std::string_view::npos ? 0 : cut);
    }
    FirstRow row(whole, separator);
    const int count = static_cast<int>(std::count_if(row.fields.begin(), row.fields.end(), [&](const std::string& f) {
      return keys.Named(TrimBlanks(f)) != nullptr;
    }));
    if (count > bestCount) {
      best = separator;
      bestCount = count;
    }
  }
  return best;
}

// What a value was and became, when --transliterate replaced a letter.
struct Replaced {
  std::string_view given;
  std::string stored;
};

// text is reused from value to value.
void StoreValue(const ExchangeColumn& column, std::string_view value, RecordAssembler& assembler, Cp437Text& text,
                Letters letters, std::vector<Replaced>& replaced) {
  value = TrimBlanks(value);
  Utf8ToCp437(value, text, letters);
  if (!text.problem.empty()) {
    if (!text.nearestExists) return assembler.Problem(column.name, text.problem);
    return assembler.Problem(column.name, text.problem + "; add --transliterate to store the nearest letter");
  }
  if (text.bytes.find('"') != std::string::npos) return assembler.Problem(column.name, "holds a double quote");
  std::string_view bytes = text.bytes;
  std::string upper;
  switch (column.kind) {
    case ColumnKind::Name:
      upper = UpperCaseLetters(text.bytes);
      bytes = upper;
      break;
    case ColumnKind::Mark:
      if (bytes != "*" && !bytes.empty()) return assembler.Problem(column.name, "neither * nor empty");
      break;
    case ColumnKind::Text:
      break;
  }
  if (text.changed) replaced.push_back({value, std::string(bytes)});
  assembler.Store(column, bytes);
}

std::string Fields(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields");
}

// Each value replaced goes to notes, or is counted in unlisted past kMaxNotes.
void ReadRow(const std::vector<const ExchangeColumn*>& columns, const CsvRow& row, RecordAssembler& assembler,
             Cp437Text& text, Letters letters, std::string_view label, std::vector<ExchangeProblem>& notes,
             std::size_t& unlisted) {
  assembler.Begin(row.line);
  std::size_t shared = std::min(columns.size(), row.fields.size());
  for (std::size_t i = 0; i < shared; ++i) {
    if (columns[i] == nullptr) continue;
    std::vector<Replaced> replaced;
    StoreValue(*columns[i], row.fields[i], assembler, text, letters, replaced);
    for (const Replaced& value : replaced) {
      if (notes.size() >= kMaxNotes) {
        ++unlisted;
        continue;
      }
      notes.push_back({row.line, ProblemText(label, row.line, columns[i]->name,
                                             std::string(value.given) + " stored as " + Cp437ToUtf8(value.stored))});
    }
  }
  if (row.fields.size() != columns.size()) {
    std::string counts = "the line has " + Fields(row.fields.size()) + ", the header names " + std::to_string(columns.size());
    if (row.fields.size() > columns.size()) {
      assembler.Problem("field " + std::to_string(columns.size() + 1), counts);
    } else if (columns[row.fields.size()] == nullptr) {
      assembler.Problem("field " + std::to_string(row.fields.size() + 1), "missing: " + counts);
    } else {
      assembler.Problem(columns[row.fields.size()]->name, "missing: " + counts);
    }
  }
  assembler.Finish();
}

// Rows as they come: the bytes are decoded to UTF-8, the first line chooses
// the separator, the first row names the columns; a fault before it, or a
// header with a problem, stops the reading of lines.
class CsvRecordReader final : public ExchangeReader, private CsvRowHandler {
 public:
  CsvRecordReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                  std::vector<ExchangeProblem>& problems, const CsvOptions& options,
                  std::vector<ExchangeProblem>& notes)
      : format_(format), keys_(format), label_(label), problems_(problems), notes_(notes), options_(options),
        assembler_(format, label, std::move(sink), problems), stream_(*this, {.limits = ReadingLimits(format)}) {}

  void Feed(std::string_view bytes) override {
    if (Stopped()) return;
    if (started_) return Decode(bytes);
    start_.append(bytes);
    if (start_.size() >= kByteOrderMark.size()) TakeStart();
  }

  void Finish() override {
    FinishText();
    if (unlistedNotes_ > 0) {
      notes_.push_back({std::numeric_limits<int>::max(),
                        label_ + ": and " + std::to_string(unlistedNotes_) + " more values stored with the nearest letters"});
    }
  }

  bool Stopped() const override { return refused_ || tooMany_ || stream_.Stopped(); }

 private:
  void FinishText() {
    if (!started_) TakeStart();
    // The rest of the file, a character cut included, was left unread.
    if (Stopped()) return;
    if (decoder_ ? !decoder_->Ended() : !carry_.empty()) return RefuseEncoding();
    if (!separatorChosen_) ChooseSeparator(headerText_);
    if (refused_) return;
    stream_.Finish();
    if (state_ == State::Header) {
      assembler_.Begin(1);
      assembler_.Problem(format_.columns.front().name, "no header row");
      SayAcceptedColumns(1);
    }
  }

  enum class State { Header, Rows, HeaderFaulted, HeaderRefused };

  // The first bytes, once there are enough to tell the marks a file may
  // start with.
  void TakeStart() {
    started_ = true;
    std::string start = std::move(start_);
    std::string_view bytes = start;
    if (!options_.encoding.empty()) {
      decoder_ = std::make_unique<Utf8Decoder>(options_.encoding);
    } else if (std::optional<std::string> utf16 = Utf16Named(bytes)) {
      decoder_ = std::make_unique<Utf8Decoder>(*utf16);
      bytes.remove_prefix(2);
    }
    Decode(bytes);
  }

  void Decode(std::string_view bytes) {
    if (refused_) return;
    if (decoder_) {
      decoded_.clear();
      if (!decoder_->Decode(bytes, decoded_)) return RefuseEncoding();
      return Text(decoded_);
    }
    // UTF-8 as it comes; a character a piece cut waits in carry_.
    if (!carry_.empty()) {
      carry_.append(bytes);
      std::string joined = std::move(carry_);
      carry_.clear();
      return CheckUtf8(joined);
    }
    CheckUtf8(bytes);
  }

  void CheckUtf8(std::string_view bytes) {
    bool bad = false;
    const std::size_t whole = WholeUtf8(bytes, bad);
    if (bad) return RefuseEncoding();
    carry_.assign(bytes.substr(whole));
    Text(bytes.substr(0, whole));
  }

  // One line for the whole file, which would otherwise give a problem on
  // every line, each echoing bytes no terminal shows sensibly.
  void RefuseEncoding() {
    problems_.clear();
    if (options_.encoding.empty()) {
      problems_.push_back({1, label_ + " is not UTF-8; if it was saved as Windows-1252, add --encoding WINDOWS-1252"});
    } else {
      problems_.push_back({1, label_ + " is not " + options_.encoding + " text"});
    }
    refused_ = true;
  }

  void Text(std::string_view text) {
    if (!bomChecked_ && !text.empty()) {
      bomChecked_ = true;
      if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    }
    if (separatorChosen_) return stream_.Feed(text);
    headerText_.append(text);
    const std::size_t begin = headerText_.find_first_not_of("\r\n");
    const bool lineEnded = begin != std::string::npos && headerText_.find_first_of("\r\n", begin) != std::string::npos;
    if (!lineEnded && headerText_.size() <= kHeldHeaderBytes) return;
    std::string held = std::move(headerText_);
    headerText_.clear();
    ChooseSeparator(held, !lineEnded);
  }

  // held: the text up to and past the end of the first line that is not
  // empty, or the whole text when it has no such line; lineStart: the text
  // goes on, and held is only the start of that line.
  void ChooseSeparator(std::string_view held, bool lineStart = false) {
    separatorChosen_ = true;
    const std::size_t begin = held.find_first_not_of("\r\n");
    if (begin != std::string_view::npos && options_.separator == '\0') {
      const std::size_t end = held.find_first_of("\r\n", begin);
      const char separator =
          SeparatorOf(keys_, held.substr(begin, end == std::string_view::npos ? end : end - begin), lineStart);
      if (separator == '\0') {
        const int line = 1 + static_cast<int>(std::count(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(begin), '\n'));
        problems_.push_back({line, label_ + ":" + std::to_string(line) +
                                       ": the header names no known column with , ; or tab as separator"});
        SayAcceptedColumns(line);
        refused_ = true;
        return;
      }
      stream_.SetSeparator(separator);
    } else if (options_.separator != '\0') {
      stream_.SetSeparator(options_.separator);
    }
    stream_.Feed(held);
  }

  void SayAcceptedColumns(int line) {
    problems_.push_back({line, label_ + ":" + std::to_string(line) + ": accepted columns: " + AcceptedColumns(format_)});
  }

  void Row(const CsvRow& row) override {
    switch (state_) {
      case State::Header: {
        assembler_.Begin(row.line);
        std::string leftOut;
        if (auto header = ReadHeader(format_, keys_, row, options_.skipUnknownColumns, assembler_, leftOut)) {
          columns_ = std::move(*header);
          state_ = State::Rows;
          if (!leftOut.empty()) {
            notes_.push_back({row.line, label_ + ":" + std::to_string(row.line) + ": " + leftOut + ": columns left out"});
          }
        } else {
          state_ = State::HeaderRefused;
          SayAcceptedColumns(row.line);
        }
        return;
      }
      case State::Rows:
        if (tooMany_ || IsEmptyRow(row)) return;
        ReadRow(columns_, row, assembler_, converted_, options_.transliterate ? Letters::Nearest : Letters::Exact,
                label_, notes_, unlistedNotes_);
        tooMany_ = assembler_.TooManyProblems();
        return;
      case State::HeaderFaulted:
      case State::HeaderRefused:
        return;
    }
  }

  void Fault(const CsvFault& fault) override {
    if (state_ == State::HeaderRefused || tooMany_) return;
    assembler_.Begin(fault.line);
    const bool named = fault.field < columns_.size() && columns_[fault.field] != nullptr;
    assembler_.Problem(named ? columns_[fault.field]->name : "field " + std::to_string(fault.field + 1), fault.what);
    if (state_ == State::Header) {
      state_ = State::HeaderFaulted;
      SayAcceptedColumns(fault.line);
    }
    tooMany_ = assembler_.TooManyProblems();
  }

  const ExchangeFormat& format_;
  ColumnKeys keys_;
  std::string label_;
  std::vector<ExchangeProblem>& problems_;
  std::vector<ExchangeProblem>& notes_;
  CsvOptions options_;
  RecordAssembler assembler_;
  CsvStream stream_;
  std::vector<const ExchangeColumn*> columns_;
  Cp437Text converted_;
  std::size_t unlistedNotes_ = 0;
  bool tooMany_ = false;
  State state_ = State::Header;
  std::string start_;
  std::unique_ptr<Utf8Decoder> decoder_;
  std::string decoded_;
  std::string carry_;       // the start of a UTF-8 character the last piece cut
  std::string headerText_;  // the text before the first line is whole
  bool started_ = false;
  bool bomChecked_ = false;
  bool separatorChosen_ = false;
  bool refused_ = false;
};

}  // namespace

CsvLimits ReadingLimits(const ExchangeFormat& format) {
  int widest = 0;
  for (const ExchangeColumn& column : format.columns) widest = std::max(widest, column.width);
  return {static_cast<std::size_t>(widest) + kFieldMargin, kMaxFields};
}

std::string AcceptedColumns(const ExchangeFormat& format) {
  std::string names;
  for (const ExchangeColumn& column : format.columns) {
    if (!names.empty()) names += ", ";
    names += column.name;
    for (std::size_t i = 0; i < column.aliases.size(); ++i) names += (i == 0 ? " (" : " or ") + column.aliases[i];
    if (!column.aliases.empty()) names += ")";
  }
  return names;
}

std::unique_ptr<ExchangeReader> CsvReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                                          std::vector<ExchangeProblem>& problems, const CsvOptions& options,
                                          std::vector<ExchangeProblem>& notes) {
  return std::make_unique<CsvRecordReader>(format, label, std::move(sink), problems, options, notes);
}

}  // namespace clubdex
