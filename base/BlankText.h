#pragma once

#include <string_view>

namespace clubdex {

// Fields are padded with blanks (code 32) and names typed may start or end
// with some; only that one blank counts, never tabs or other white space.

// The text without its trailing blanks.
std::string_view TrimTrailingBlanks(std::string_view text);

// The text without its leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

}  // namespace clubdex
