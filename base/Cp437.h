#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clubdex {

// The IBM PC glyph of a code page 437 code. Codes 1-31 and 127 are the PC's
// pictures (smileys, arrows, house), not control functions; code 0 draws as a
// blank.
char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 code whose glyph is the character: ASCII 32-126 map to
// themselves and the PC pictures back to codes 1-31 and 127. Control
// characters and anything outside the code page have no code.
std::optional<unsigned char> UnicodeToCp437(char32_t character);

// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string& out, char32_t character);

// Code page 437 bytes as UTF-8 text, each byte as the glyph the screen shows.
// A stored name goes through this on its way into a line on standard error:
// the bytes themselves are not text to the user's terminal.
std::string Cp437BytesToUtf8(std::string_view bytes);

}  // namespace clubdex
