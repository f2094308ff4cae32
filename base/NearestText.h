#pragma once

#include <string_view>

namespace clubdex {

// The code page 437 text nearest a character the code page lacks: the plain
// letter (ř r, Ł L), the code page's own accent where it is the same mark
// drawn another way (ő ö), a small letter for a capital whose small letter
// the code page has (Á á), two letters for a ligature (Œ OE), a plain
// dash, quote or dots for typographic ones. Empty when there is none (€,
// letters of other scripts). What --transliterate stores and what a typed
// character becomes.
std::string_view NearestCodePageText(char32_t character);

}  // namespace clubdex
