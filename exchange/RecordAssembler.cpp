/*
 * Assembles one fixed-length record per CSV line: Begin blanks it, Store copies values into their
 * columns' bytes, Problem adds to the shared list and fails the line, and Finish checks the name
 * and hands on only a record whose line had no problem. Names are remembered by key to catch one
 * given twice, and TooManyProblems caps the list.
 */
#include "RecordAssembler.h"

#include <algorithm>
#include <stdexcept>

#include "Cp437.h"
#include "NameIndex.h"

namespace clubdex {

namespace {

constexpr std::size_t kMaxProblems = 1000;

// A format without a Name column throws, so no assembler is built for it.
const ExchangeColumn& NameColumn(const ExchangeFormat& format) {
  auto column = std::find_if(format.columns.begin(), format.columns.end(),
                             [](const ExchangeColumn& c) { return c.kind == ColumnKind::Name; });
  if (column == format.columns.end()) throw std::logic_error("exchange format without a name column");
  return *column;
}

}  // namespace

// For example club.csv, 7, Name and no name give club.csv:7: Name: no name.
std::string ProblemText(std::string_view label, int line, std::string_view column, std::string_view what) {
  std::string text(label);
  text += ':' + std::to_string(line) + ": ";
  text += column;
  text += ": ";
  text += what;
  return text;
}

RecordAssembler::RecordAssembler(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                                 std::vector<ExchangeProblem>& problems)
    : format_(format), label_(label), sink_(std::move(sink)), problems_(problems), nameColumn_(NameColumn(format)) {}

void RecordAssembler::Begin(int line) {
  // Blanks fill the record, so an unstored field, or the tail of a shorter value, stays blank.
  record_.assign(format_.file.recordLength, ' ');
  line_ = line;
  failed_ = false;
  nameFailed_ = false;
}

void RecordAssembler::Problem(std::string_view column, std::string_view what) {
  problems_.push_back({line_, ProblemText(label_, line_, column, what)});
  failed_ = true;
  // Keeps Finish from adding no name or a duplicate to a name already faulted.
  if (column == nameColumn_.name) nameFailed_ = true;
}

void RecordAssembler::Store(const ExchangeColumn& column, std::string_view bytes, std::string_view hint) {
  if (bytes.size() > static_cast<std::size_t>(column.width)) {
    Problem(column.name, std::to_string(bytes.size()) + " characters, longer than the field's " +
                             std::to_string(column.width) + (hint.empty() ? "" : "; ") + std::string(hint));
    return;
  }
  std::copy(bytes.begin(), bytes.end(), record_.begin() + static_cast<std::ptrdiff_t>(column.offset));
}

void RecordAssembler::Finish() {
  std::array<char, kKeyLength> key;
  // The key is the field's first kKeyLength bytes, trailing blanks included; the trimmed copy only
  // tests emptiness and shows the name.
  std::copy_n(record_.begin() + static_cast<std::ptrdiff_t>(nameColumn_.offset), kKeyLength, key.begin());
  std::string_view name = TrimTrailingBlanks(std::string_view(key.data(), key.size()));
  if (nameFailed_) {
    // already said what is wrong with it
  } else if (name.empty()) {
    Problem(nameColumn_.name, "no name");
  } else if (lineOfName_.size() > static_cast<std::size_t>(kMaxRecords)) {
    // More records than a data file holds: the import is refused for room
    // whatever follows, and names are no longer remembered, since the list
    // of them would grow with the file.
  } else if (auto [first, added] = lineOfName_.try_emplace(key, line_); !added) {
    Problem(nameColumn_.name, Cp437BytesToUtf8(name) + " is also on line " + std::to_string(first->second));
  }
  if (failed_) return;
  sink_(record_, line_);
}

bool RecordAssembler::TooManyProblems() {
  // The first call that finds at least 1000 problems adds one more and latches; later calls return
  // true and add nothing.
  if (tooMany_ || problems_.size() < kMaxProblems) return tooMany_;
  tooMany_ = true;
  problems_.push_back({line_, label_ + ":" + std::to_string(line_) + ": more than " + std::to_string(kMaxProblems) +
                                  " problems; the rest of the file is not read"});
  return true;
}

}  // namespace clubdex
