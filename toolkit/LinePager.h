#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ProgramState.h"

namespace clubdex {

// A text of many lines to page through and print, each line shown and
// printed as it is, cut at the screen's 78 columns.
struct PagedLines {
  std::string_view title;    // in the banner
  std::string_view heading;  // over every page and the printout
  std::span<const std::string> lines;
  std::string_view whenEmpty;  // shown on the page in place of no lines
};

// Shows the lines a page at a time: the heading and the page number on row
// 4, the lines on rows 5-19. PgDn and PgUp turn the pages (the bell at the
// last and the first), P prints the heading and every line, Esc stops the
// printing before the next line and returns from the pages; F1 or ? lists
// these keys. A printer that fails ends only the printout (see RunPrintout).
void PageLines(ProgramBasics& program, const PagedLines& text);

}  // namespace clubdex
