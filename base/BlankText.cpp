/*
 * Strips the blank padding from fields and typed names: TrimBlanks drops the leading blanks itself
 * and passes the rest to TrimTrailingBlanks.
 */
#include "BlankText.h"

namespace clubdex {

std::string_view TrimTrailingBlanks(std::string_view text) {
  // Eight blanks at a time first: fields are mostly padding.
  constexpr std::string_view kEightBlanks = "        ";
  std::size_t end = text.size();
  while (end >= kEightBlanks.size() && text.substr(end - kEightBlanks.size(), kEightBlanks.size()) == kEightBlanks) {
    end -= kEightBlanks.size();
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks gives an empty view and never reaches TrimTrailingBlanks.
  if (first == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(first));
}

}  // namespace clubdex
