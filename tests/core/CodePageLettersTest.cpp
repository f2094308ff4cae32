#include "CodePageLetters.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <wctype.h>

#include <string>
#include <string_view>

#include "Cp437.h"
#include "RecordSupport.h"

namespace clubdex {
namespace {

using testing::Cp437;

TEST(CodePageLetters, UpperCaseLettersGivesEveryLetterItsCapital) {
  struct Case {
    std::u32string_view name;
    std::u32string_view capitals;
  };
  const Case cases[] = {
      {U"smith, jane", U"SMITH, JANE"},
      {U"o'neil-ward 2", U"O'NEIL-WARD 2"},
      {U"üéñäåæöç", U"ÜÉÑÄÅÆÖÇ"},
      {U"ÜÉÑÄÅÆÖÇ", U"ÜÉÑÄÅÆÖÇ"},
      // No capital in the code page: the plain capital, as people write them.
      {U"áíóúâêëèïîìôòûùÿƒ", U"AIOUAEEEIIIOOUUYF"},
      {U"MüLLER, JONAS", U"MÜLLER, JONAS"},  // from a file written before
      {U"NúÑEZ, JOSé", U"NUÑEZ, JOSÉ"},      // from a file written before
      {U"núñez, sofía", U"NUÑEZ, SOFIA"},
      {U"fernández", U"FERNANDEZ"},
      {U"ibáñez, zoë", U"IBAÑEZ, ZOE"},
      {U"straße", U"STRAßE"},  // its capital is two letters
      {U"ångström, bo", U"ÅNGSTRÖM, BO"},
      {U"σφ ΣΦ αµ", U"ΣΦ ΣΦ αµ"},
      {U"½░╬█", U"½░╬█"},
  };
  for (const Case& c : cases) {
    const std::string name = Cp437(c.name);
    SCOPED_TRACE(Cp437BytesToUtf8(name));
    EXPECT_EQ(Cp437BytesToUtf8(UpperCaseLetters(name)), Cp437BytesToUtf8(Cp437(c.capitals)));
  }
}

// Every code's capital is the one Unicode gives its glyph, where the code
// page has that capital; a small letter whose capital it lacks becomes the
// plain letter it sorts as; every other code is left alone.
TEST(CodePageLetters, CapitalsAreUnicodesWhereTheCodePageHasThem) {
  locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char32_t glyph = Cp437ToUnicode(static_cast<unsigned char>(code));
    const auto capital = static_cast<char32_t>(::towupper_l(static_cast<wint_t>(glyph), utf8));
    unsigned char expected = static_cast<unsigned char>(code);
    if (capital != glyph) {
      expected = UnicodeToCp437(capital).value_or(NameWeightOf(static_cast<unsigned char>(code)).letter);
    }
    const std::string upper = UpperCaseLetters(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(static_cast<unsigned char>(upper[0]), expected);
    EXPECT_EQ(CapitalOf(static_cast<unsigned char>(code)), expected);
  }
  ::freelocale(utf8);
}

// An accented letter sorts as its plain capital, small and capital alike; a
// code with no letter to sort as keeps its place, ASCII included.
TEST(CodePageLetters, EachLetterSortsAsItsPlainCapital) {
  struct Case {
    char32_t glyph;
    char letter;
  };
  const Case cases[] = {
      {U'Å', 'A'}, {U'å', 'A'}, {U'Ä', 'A'}, {U'á', 'A'}, {U'à', 'A'}, {U'â', 'A'},
      {U'Æ', 'A'}, {U'æ', 'A'}, {U'Ç', 'C'}, {U'ç', 'C'}, {U'É', 'E'}, {U'é', 'E'},
      {U'ê', 'E'}, {U'ë', 'E'}, {U'è', 'E'}, {U'ƒ', 'F'}, {U'í', 'I'}, {U'ï', 'I'},
      {U'î', 'I'}, {U'ì', 'I'}, {U'Ñ', 'N'}, {U'ñ', 'N'}, {U'Ö', 'O'}, {U'ö', 'O'},
      {U'ó', 'O'}, {U'ô', 'O'}, {U'ò', 'O'}, {U'ß', 'S'}, {U'Ü', 'U'}, {U'ü', 'U'},
      {U'ú', 'U'}, {U'û', 'U'}, {U'ù', 'U'}, {U'ÿ', 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.glyph));
    const NameWeight weight = NameWeightOf(*UnicodeToCp437(c.glyph));
    EXPECT_EQ(weight.letter, static_cast<unsigned char>(c.letter));
    EXPECT_NE(weight.accent, Accent::None);
  }
  for (char32_t glyph : {U'A', U'a', U'z', U' ', U'1', U'░', U'½', U'Σ'}) {
    SCOPED_TRACE(static_cast<unsigned>(glyph));
    const unsigned char code = *UnicodeToCp437(glyph);
    EXPECT_EQ(NameWeightOf(code).letter, code);
    EXPECT_EQ(NameWeightOf(code).accent, Accent::None);
  }
}

}  // namespace
}  // namespace clubdex
