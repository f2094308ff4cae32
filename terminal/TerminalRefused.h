#pragma once

#include <stdexcept>
#include <string>

namespace clubdex {

// Thrown at start when the terminal cannot show the program's screen (no
// TERM, a type terminfo lacks, no cursor addressing, a character set the
// screen cannot be drawn in). Nothing has been drawn and no file touched;
// the program says why on standard error and ends with status 1.
struct TerminalRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace clubdex
