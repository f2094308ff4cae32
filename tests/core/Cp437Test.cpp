/*
 * Checks the table between code page 437 bytes and Unicode: every code but 0 maps to a glyph that
 * maps back to it, chosen codes give known glyphs, characters with no code give an empty optional,
 * AppendUtf8 writes one to four bytes, and Cp437BytesToUtf8 turns stored bytes into readable text.
 */
#include "Cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace clubdex {
namespace {

TEST(Cp437, EveryCodeRoundTrips) {
  // Code 0 is left out: it shows as a blank, U+0020, which maps back to code 32.
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    unsigned char code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},      {1, U'☺'},    {17, U'◄'},   {24, U'↑'},   {25, U'↓'},
      {26, U'→'},     {27, U'←'},   {65, U'A'},   {127, U'⌂'},  {130, U'é'},
      {176, U'░'},    {177, U'▒'},  {178, U'▓'},  {179, U'│'},  {186, U'║'},
      {196, U'─'},    {201, U'╔'},  {205, U'═'},  {217, U'┘'},  {219, U'█'},
      {225, U'ß'},    {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph);
  }
}

TEST(Cp437, CharactersWithoutCode) {
  // Control characters have no code, since codes 1 to 31 and 127 are glyphs such as ☺ and ⌂ and
  // code 0 shows as a blank.
  for (char32_t character : {U'\0', U'\t', U'\r', U'\x1b', U'\x7f', U'€', U'Ā', U'😀'}) {
    SCOPED_TRACE(static_cast<unsigned>(character));
    EXPECT_FALSE(UnicodeToCp437(character).has_value());
  }
}

TEST(Cp437, AppendUtf8EncodesEachLength) {
  struct Case {
    char32_t character;
    std::string utf8;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'é', "\xC3\xA9"},
      {U'░', "\xE2\x96\x91"},
      {U'😀', "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    // The leading x shows that AppendUtf8 appends rather than replaces.
    std::string out = "x";
    AppendUtf8(out, c.character);
    EXPECT_EQ(out, "x" + c.utf8);
  }
}

// Stored names as the text a line on standard error carries.
TEST(Cp437, BytesBecomeTheirGlyphsInUtf8) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"SMITH, JANE", "SMITH, JANE"},
      {"M\x9A" "LLER, JONAS", "MÜLLER, JONAS"},
      {"\x8FNGSTR\x99M, BO", "ÅNGSTRÖM, BO"},
      {"N\xA3\xA5" "EZ, JOS\x90", "NúÑEZ, JOSÉ"},
      {std::string("\0\x01\x7F\xFF", 4), " ☺⌂\u00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Cp437BytesToUtf8(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace clubdex
