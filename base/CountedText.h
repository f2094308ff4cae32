#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace clubdex {

// A count and its noun as a message says it: "1 player", "2 players". The
// noun is given in the singular and takes an "s" for any other count.
std::string Counted(std::int64_t count, std::string_view noun);

}  // namespace clubdex
