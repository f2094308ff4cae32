#pragma once

#include <array>
#include <string>
#include <string_view>

namespace clubdex {

// A glyph of the terminal's line-drawing set (DEC special graphics, reached
// through terminfo's acsc), for drawing in a character set that has no box
// characters of its own. The set has single lines only: double frames are
// drawn with them.
enum class LineGlyph {
  None,
  UpperLeft, UpperRight, LowerLeft, LowerRight,
  Horizontal, Vertical,
  TeeRight, TeeLeft, TeeDown, TeeUp, Cross,
  LightShade, DarkShade, Block,
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
  Bullet, Diamond, LessEqual, GreaterEqual, Pi,
};

// How one code page 437 code is drawn: a line-drawing glyph, or else a
// character of the set.
struct NarrowGlyph {
  LineGlyph line = LineGlyph::None;
  char32_t character = U'?';
  bool operator==(const NarrowGlyph&) const = default;
};

// A single-byte character set other than UTF-8 (Latin-1 and its kin), given
// by the characters of its bytes 128-255. The screen is drawn in it and typed
// bytes are read through it; code page 437 stays the programs' own code.
class NarrowCharset {
 public:
  // Each entry is the character of byte 128 + index, or 0 when the byte is
  // none.
  explicit NarrowCharset(const std::array<char32_t, 128>& upperHalf) : upper_(upperHalf) {}

  // The charset of the current LC_CTYPE locale, read byte by byte.
  static NarrowCharset FromLocale();

  // Typed bytes as UTF-8, for the key decoder. A byte that is no character
  // of the set becomes a byte UTF-8 never has, which the decoder refuses.
  std::string ToUtf8(std::string_view bytes) const;

  // The code's own glyph where the set has it; else the terminal's
  // line-drawing glyph of that shape; else the nearest character the set has;
  // else '?'.
  NarrowGlyph Glyph(unsigned char code) const;

 private:
  bool Has(char32_t character) const;

  std::array<char32_t, 128> upper_;
};

}  // namespace clubdex
