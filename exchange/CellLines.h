#pragma once

#include <string>
#include <string_view>

namespace clubdex {

// A cell that a spreadsheet holds on several lines (an address with its
// flat number below) as one line: each line break (CR LF, LF or a CR
// alone) with the blanks around it becomes one blank, and empty lines go.
// Answers how many lines the cell had.
int JoinLines(std::string_view cell, std::string& joined);

}  // namespace clubdex
