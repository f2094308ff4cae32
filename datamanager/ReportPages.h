#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Console.h"

namespace clubdex {

// Lines of UTF-8 text (what a job said, the problems of a file) under a
// title, a page at a time: PgDn and PgUp page through them, Esc or Enter
// returns. A line longer than the screen goes on on the next row.
void ShowReport(Console& console, std::string_view title, const std::vector<std::string>& lines);

// The lines of the texts a job wrote, in order.
std::vector<std::string> LinesOf(std::initializer_list<std::string_view> texts);

}  // namespace clubdex
