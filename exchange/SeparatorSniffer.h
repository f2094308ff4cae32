#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ColumnKeys.h"
#include "Csv.h"

namespace clubdex {

// Chooses the separator of a CSV text from its first line that is not empty,
// the header: of comma, semicolon and tab, the one under which it names the
// most columns. The text is held until that line is whole, then handed to the
// stream with all that follows as it comes; a header line longer than 64 KiB
// chooses from its start. A separator given is used without looking.
class SeparatorSniffer {
 public:
  // given: '\0' to choose.
  SeparatorSniffer(const ColumnKeys& keys, char given, CsvStream& stream);

  void Feed(std::string_view text);
  // The text has ended: a header line without a line end chooses now.
  void Finish();
  // The header names no known column under any separator: the line it is
  // on. The stream then gets nothing.
  std::optional<int> RefusedLine() const { return refusedLine_; }

 private:
  void Choose(std::string_view held, bool lineStart);

  const ColumnKeys& keys_;
  char given_;
  CsvStream& stream_;
  std::string held_;  // the text before the header line is whole
  std::size_t lineBegin_ = std::string::npos;  // where in held_ the header line begins
  bool chosen_ = false;
  std::optional<int> refusedLine_;
};

}  // namespace clubdex
