/*
 * Seventeen chars hold the sixteen hex digits of any uint64.
 */
#include "FieldReader.h"

namespace clubdex {

std::string HexText(std::uint64_t value) {
  char text[17];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, 16);
  return std::string(text, end);
}

}  // namespace clubdex
