/*
 * Tests NarrowCharset. It is built from a 128-entry table giving the Unicode character for each
 * byte from 128 to 255. Glyph maps a byte to a line glyph or to a character, and falls back to a
 * near character or '?' when the table lacks it. ToUtf8 turns typed bytes into UTF-8.
 */
#include "NarrowCharset.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace clubdex {

// gtest finds this printer by argument-dependent lookup, so it sits in the namespace of
// NarrowGlyph and names failing glyphs in messages.
void PrintTo(const NarrowGlyph& glyph, std::ostream* out) {
  *out << "line " << static_cast<int>(glyph.line) << " character U+" << std::hex
       << static_cast<unsigned>(glyph.character);
}

namespace {

// Latin-1's bytes 128-255 are the Unicode characters of the same numbers.
NarrowCharset Latin1() {
  std::array<char32_t, 128> upper{};
  // Entry i holds the character for byte 128 + i.
  for (int i = 0; i < 128; ++i) upper[i] = static_cast<char32_t>(128 + i);
  return NarrowCharset(upper);
}

// A set with nothing above ASCII.
NarrowCharset AsciiOnly() { return NarrowCharset(std::array<char32_t, 128>{}); }

NarrowGlyph Character(char32_t character) { return {LineGlyph::None, character}; }
// Line glyphs are expected with '?' as their character.
NarrowGlyph Line(LineGlyph line) { return {line, U'?'}; }

TEST(NarrowCharset, GlyphsInLatin1) {
  const NarrowCharset latin1 = Latin1();
  const struct {
    const char* name;
    unsigned char code;
    NarrowGlyph expected;
  } cases[] = {
      {"letter", 'A', Character(U'A')},
      {"code 0 is a blank", 0, Character(U' ')},
      {"e acute, which Latin-1 has", 0x82, Character(U'é')},
      {"cent sign", 0x9B, Character(U'¢')},
      {"no-break space", 0xFF, Character(U'\u00A0')},
      {"double corner", 0xC9, Line(LineGlyph::UpperLeft)},
      {"double horizontal", 0xCD, Line(LineGlyph::Horizontal)},
      {"single vertical", 0xB3, Line(LineGlyph::Vertical)},
      {"double tee down", 0xCB, Line(LineGlyph::TeeDown)},
      {"double tee to the right", 0xCC, Line(LineGlyph::TeeRight)},
      {"light shade", 0xB0, Line(LineGlyph::LightShade)},
      {"full block", 0xDB, Line(LineGlyph::Block)},
      {"up arrow", 0x18, Line(LineGlyph::ArrowUp)},
      {"left-pointing triangle", 0x11, Line(LineGlyph::ArrowLeft)},
      {"smiley", 0x01, Character(U'o')},
      {"house", 0x7F, Character(U'^')},
      {"alpha", 0xE0, Character(U'a')},
      {"peseta sign", 0x9E, Character(U'P')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(latin1.Glyph(c.code), c.expected);
  }
}

TEST(NarrowCharset, WithoutTheCharacterOrANearOneAQuestionMark) {
  const NarrowCharset ascii = AsciiOnly();
  // Without the character in the set, a near one or '?' is given; a line glyph does not depend on
  // the table.
  EXPECT_EQ(ascii.Glyph(0x82), Character(U'?'));  // e acute
  EXPECT_EQ(ascii.Glyph(0xF8), Character(U'o'));  // degree sign
  EXPECT_EQ(ascii.Glyph(0xC9), Line(LineGlyph::UpperLeft));
}

TEST(NarrowCharset, TypedBytesBecomeUtf8) {
  // ASCII bytes, escape sequences included, pass through unchanged.
  EXPECT_EQ(Latin1().ToUtf8("a\xE9\x1b[A\xA0"), "a\xC3\xA9\x1b[A\xC2\xA0");
  EXPECT_EQ(AsciiOnly().ToUtf8("a\xE9"), "a\xFF");
}

}  // namespace
}  // namespace clubdex
