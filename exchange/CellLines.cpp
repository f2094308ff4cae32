/*
 * Splits a cell at each line break, trims the pieces and joins the non-empty ones with one blank.
 */
#include "CellLines.h"

#include "BlankText.h"

namespace clubdex {

int JoinLines(std::string_view cell, std::string& joined) {
  joined.clear();
  int lines = 0;
  for (std::size_t at = 0;;) {
    const std::size_t end = cell.find_first_of("\r\n", at);
    const std::string_view line = TrimBlanks(cell.substr(at, end == std::string_view::npos ? end : end - at));
    ++lines;
    if (!line.empty()) {
      if (!joined.empty()) joined += ' ';
      joined += line;
    }
    if (end == std::string_view::npos) return lines;
    // CR LF counts as one break: "a\r\n\nb" has three lines and gives "a b".
    at = end + (cell.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

}  // namespace clubdex
