/*
 * Joins a count to its noun, adding "s" for any count but 1.
 */
#include "CountedText.h"

namespace clubdex {

std::string Counted(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace clubdex
