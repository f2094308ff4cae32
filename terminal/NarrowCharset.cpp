/*
 * Maps between a single-byte locale charset and the program's own code page 437. FromLocale fills
 * a table for bytes 128-255 through btowc. ToUtf8 uses that table to turn typed bytes into UTF-8
 * for the key decoder. Glyph picks how each code page 437 code is drawn: the set's own character,
 * then a line-drawing shape, then a plain nearest character, then '?'. Has decides membership from
 * printable ASCII plus a scan of the table.
 */
#include "NarrowCharset.h"

#include <cwchar>
#include <utility>

#include "Cp437.h"

namespace clubdex {
namespace {

struct LineShape {
  char32_t character;
  LineGlyph glyph;
};

// Code page 437's box, shade and arrow glyphs by their shape in the
// terminal's line-drawing set; double and mixed lines take the single ones.
constexpr LineShape kLineShapes[] = {
    {U'─', LineGlyph::Horizontal}, {U'═', LineGlyph::Horizontal},
    {U'│', LineGlyph::Vertical},   {U'║', LineGlyph::Vertical},
    {U'┌', LineGlyph::UpperLeft},  {U'╒', LineGlyph::UpperLeft},
    {U'╓', LineGlyph::UpperLeft},  {U'╔', LineGlyph::UpperLeft},
    {U'┐', LineGlyph::UpperRight}, {U'╕', LineGlyph::UpperRight},
    {U'╖', LineGlyph::UpperRight}, {U'╗', LineGlyph::UpperRight},
    {U'└', LineGlyph::LowerLeft},  {U'╘', LineGlyph::LowerLeft},
    {U'╙', LineGlyph::LowerLeft},  {U'╚', LineGlyph::LowerLeft},
    {U'┘', LineGlyph::LowerRight}, {U'╛', LineGlyph::LowerRight},
    {U'╜', LineGlyph::LowerRight}, {U'╝', LineGlyph::LowerRight},
    {U'├', LineGlyph::TeeRight},   {U'╞', LineGlyph::TeeRight},
    {U'╟', LineGlyph::TeeRight},   {U'╠', LineGlyph::TeeRight},
    {U'┤', LineGlyph::TeeLeft},    {U'╡', LineGlyph::TeeLeft},
    {U'╢', LineGlyph::TeeLeft},    {U'╣', LineGlyph::TeeLeft},
    {U'┬', LineGlyph::TeeDown},    {U'╤', LineGlyph::TeeDown},
    {U'╥', LineGlyph::TeeDown},    {U'╦', LineGlyph::TeeDown},
    {U'┴', LineGlyph::TeeUp},      {U'╧', LineGlyph::TeeUp},
    {U'╨', LineGlyph::TeeUp},      {U'╩', LineGlyph::TeeUp},
    {U'┼', LineGlyph::Cross},      {U'╪', LineGlyph::Cross},
    {U'╫', LineGlyph::Cross},      {U'╬', LineGlyph::Cross},
    {U'░', LineGlyph::LightShade}, {U'▒', LineGlyph::DarkShade},
    {U'▓', LineGlyph::DarkShade},  {U'█', LineGlyph::Block},
    {U'▄', LineGlyph::Block},      {U'▌', LineGlyph::Block},
    {U'▐', LineGlyph::Block},      {U'▀', LineGlyph::Block},
    {U'■', LineGlyph::Block},      {U'↑', LineGlyph::ArrowUp},
    {U'▲', LineGlyph::ArrowUp},    {U'↓', LineGlyph::ArrowDown},
    {U'▼', LineGlyph::ArrowDown},  {U'←', LineGlyph::ArrowLeft},
    {U'◄', LineGlyph::ArrowLeft},  {U'→', LineGlyph::ArrowRight},
    {U'►', LineGlyph::ArrowRight}, {U'•', LineGlyph::Bullet},
    {U'∙', LineGlyph::Bullet},     {U'◘', LineGlyph::Bullet},
    {U'♦', LineGlyph::Diamond},    {U'≤', LineGlyph::LessEqual},
    {U'≥', LineGlyph::GreaterEqual}, {U'π', LineGlyph::Pi},
};

// The nearest plain character for the code page's other glyphs.
constexpr std::pair<char32_t, char32_t> kNearest[] = {
    {U'☺', U'o'}, {U'☻', U'o'}, {U'♥', U'*'}, {U'♣', U'*'}, {U'♠', U'*'}, {U'○', U'o'},
    {U'◙', U'o'}, {U'♂', U'o'}, {U'♀', U'o'}, {U'♪', U'd'}, {U'♫', U'd'}, {U'☼', U'*'},
    {U'↕', U'|'}, {U'‼', U'!'}, {U'▬', U'-'}, {U'↨', U'|'}, {U'∟', U'L'}, {U'↔', U'-'},
    {U'⌂', U'^'}, {U'₧', U'P'}, {U'ƒ', U'f'}, {U'⌐', U'-'}, {U'α', U'a'}, {U'Γ', U'G'},
    {U'Σ', U'S'}, {U'σ', U's'}, {U'τ', U't'}, {U'Φ', U'F'}, {U'Θ', U'O'}, {U'Ω', U'O'},
    {U'δ', U'd'}, {U'∞', U'8'}, {U'φ', U'f'}, {U'ε', U'e'}, {U'∩', U'n'}, {U'≡', U'='},
    {U'⌠', U'|'}, {U'⌡', U'|'}, {U'≈', U'~'}, {U'√', U'v'}, {U'ⁿ', U'n'}, {U'µ', U'u'},
    {U'ß', U'B'}, {U'·', U'.'}, {U'°', U'o'}, {U'±', U'+'}, {U'²', U'2'}, {U'÷', U'/'},
    {U'¶', U'P'}, {U'§', U'S'},
};

}  // namespace

NarrowCharset NarrowCharset::FromLocale() {
  // Bytes 0-127 are taken as ASCII and never read from the locale.
  std::array<char32_t, 128> upper{};
  for (int byte = 128; byte < 256; ++byte) {
    const std::wint_t character = std::btowc(byte);
    // A byte the locale does not map (WEOF) is stored as 0, the table's mark for "no character".
    upper[byte - 128] = character == WEOF ? 0 : static_cast<char32_t>(character);
  }
  return NarrowCharset(upper);
}

std::string NarrowCharset::ToUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 128) {
      out += byte;
    } else if (upper_[code - 128] != 0) {
      // For example, in Latin-1 byte 0xE9 holds U+00E9 and becomes the two bytes C3 A9.
      AppendUtf8(out, upper_[code - 128]);
    } else {
      // 0xFF never occurs in UTF-8. DecodeUtf8 sees a lead byte above 0xF4 and returns Refused(1),
      // so the key is refused and the bell sounds.
      out += '\xFF';
    }
  }
  return out;
}

NarrowGlyph NarrowCharset::Glyph(unsigned char code) const {
  const char32_t character = Cp437ToUnicode(code);
  // The set's own character comes first, so a set that holds a box or shade character draws it
  // directly instead of using the line-drawing set.
  if (Has(character)) return {LineGlyph::None, character};
  for (const LineShape& shape : kLineShapes) {
    // Shapes are tried only after the set lacks the character, and double or mixed lines fall back
    // to single-line glyphs here.
    if (shape.character == character) return {shape.glyph, U'?'};
  }
  for (const auto& [glyph, nearest] : kNearest) {
    // A nearest character is used only if the set itself has it. Otherwise the search ends at the
    // default, which is '?' with no line glyph.
    if (glyph == character && Has(nearest)) return {LineGlyph::None, nearest};
  }
  return {};
}

bool NarrowCharset::Has(char32_t character) const {
  // Printable ASCII counts as present without a lookup, because the table covers only the upper
  // half.
  if (character >= 0x20 && character < 0x7F) return true;
  // A set whose table maps a byte to a C1 code still reports that code as absent here.
  if (character < 0xA0) return false;  // control codes and C1
  // Zero entries never match, since every character below 0xA0 has already returned. The scan is
  // linear over 128 entries, and Glyph may call it twice per code.
  for (char32_t own : upper_) {
    if (own == character) return true;
  }
  return false;
}

}  // namespace clubdex
