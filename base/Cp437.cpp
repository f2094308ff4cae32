/*
 * Converts between code page 437 bytes and Unicode through one 256-entry glyph table. The table is
 * indexed by code for the forward direction and inverted into a hash map on first use for the
 * reverse. Cp437BytesToUtf8 chains the table lookup with AppendUtf8's encoder, one glyph per byte.
 */
#include "Cp437.h"

#include <string_view>
#include <unordered_map>

namespace clubdex {
namespace {

// Sixteen codes per line. Code 0 has no glyph of its own on the PC and shows
// as a blank; 255 is the no-break space.
constexpr std::u32string_view kGlyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// Each char32_t is one glyph, so this check proves there is exactly one entry for each of the 256
// codes.
static_assert(kGlyphs.size() == 256);

}  // namespace

char32_t Cp437ToUnicode(unsigned char code) { return kGlyphs[code]; }

std::optional<unsigned char> UnicodeToCp437(char32_t character) {
  // Printable ASCII is answered without the map.
  if (character >= 0x20 && character <= 0x7E) return static_cast<unsigned char>(character);
  // Control characters and DEL are refused before the lookup; the map holds the house glyph ⌂ for
  // code 0x7F, not DEL itself.
  if (character < 0x20 || character == 0x7F) return std::nullopt;
  // Code 0 is left out: its blank is already code 32.
  static const std::unordered_map<char32_t, unsigned char> codes = [] {
    std::unordered_map<char32_t, unsigned char> built;
    for (int code = 0x80; code < 256; ++code) built.emplace(kGlyphs[code], static_cast<unsigned char>(code));
    for (int code = 1; code < 0x20; ++code) built.emplace(kGlyphs[code], static_cast<unsigned char>(code));
    built.emplace(kGlyphs[0x7F], static_cast<unsigned char>(0x7F));
    return built;
  }();
  auto found = codes.find(character);
  if (found == codes.end()) return std::nullopt;
  return found->second;
}

void AppendUtf8(std::string& out, char32_t character) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  // For example, ü (U+00FC) takes the two-byte branch: 0xC0|3 gives 0xC3 and 0x80|0x3C gives 0xBC.
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

std::string Cp437BytesToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(byte)));
  return text;
}

}  // namespace clubdex
