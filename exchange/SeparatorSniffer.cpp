#include "SeparatorSniffer.h"

#include <algorithm>

#include "BlankText.h"

namespace clubdex {

namespace {

constexpr char kSeparators[] = {',', ';', '\t'};
// A dozen names take a few hundred bytes; the rest of a longer header line
// need not be held.
constexpr std::size_t kHeldHeaderBytes = 64 << 10;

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

}  // namespace

SeparatorSniffer::SeparatorSniffer(const ColumnKeys& keys, char given, CsvStream& stream)
    : keys_(keys), given_(given), stream_(stream), chosen_(given != '\0') {
  if (chosen_) stream_.SetSeparator(given_);
}

void SeparatorSniffer::Feed(std::string_view text) {
  if (refusedLine_) return;
  if (chosen_) return stream_.Feed(text);
  // Only the new text is searched, so that a header coming a byte at a
  // time is not searched again and again.
  const std::size_t searched = held_.size();
  held_.append(text);
  if (lineBegin_ == std::string::npos) lineBegin_ = held_.find_first_not_of("\r\n", searched);
  const bool lineEnded = lineBegin_ != std::string::npos &&
                         held_.find_first_of("\r\n", std::max(lineBegin_, searched)) != std::string::npos;
  if (!lineEnded && held_.size() <= kHeldHeaderBytes) return;
  std::string held = std::move(held_);
  held_.clear();
  Choose(held, !lineEnded);
}

void SeparatorSniffer::Finish() {
  if (chosen_ || refusedLine_) return;
  std::string held = std::move(held_);
  held_.clear();
  Choose(held, false);
}

// held: the text up to and past the end of the first line that is not
// empty, or the whole text when it has no such line; lineStart: the text
// goes on, and held is only the start of that line.
void SeparatorSniffer::Choose(std::string_view held, bool lineStart) {
  chosen_ = true;
  const std::size_t begin = held.find_first_not_of("\r\n");
  if (begin != std::string_view::npos) {
    const std::size_t end = held.find_first_of("\r\n", begin);
    const char separator =
        SeparatorOf(keys_, held.substr(begin, end == std::string_view::npos ? end : end - begin), lineStart);
    if (separator == '\0') {
      refusedLine_ = 1 + static_cast<int>(std::count(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(begin), '\n'));
      return;
    }
    stream_.SetSeparator(separator);
  }
  stream_.Feed(held);
}

}  // namespace clubdex
