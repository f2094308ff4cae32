/*
 * Checks NearestCodePageText, which turns a Unicode character missing from the code page into
 * code-page text. That text may be a plain letter, an accented form the page does have, a pair of
 * letters, or nothing when no text is near enough.
 */
#include "NearestText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Cp437.h"
#include "RecordSupport.h"

namespace clubdex {
namespace {

using testing::Cp437;

TEST(NearestText, CharactersTheCodePageLacksBecomeTheirNearestText) {
  struct Case {
    char32_t character;
    std::u32string_view nearest;
  };
  const Case cases[] = {
      {U'ř', U"r"},  {U'Ř', U"R"},   {U'ł', U"l"},  {U'Ł', U"L"}, {U'š', U"s"},
      {U'ő', U"ö"},  {U'Ű', U"Ü"},   {U'Á', U"á"},  {U'Í', U"í"}, {U'Ú', U"ú"},
      {U'ý', U"y"},  {U'Ý', U"Y"},   {U'Œ', U"OE"}, {U'Þ', U"Th"}, {U'ŉ', U"'n"},
      {U'’', U"'"},  {U'…', U"..."}, {U'€', U""},   {U'ж', U""},  {U'😀', U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    // The expected text goes through Cp437 first, so the comparison is byte for byte; an empty
    // expectation means the character yields no text at all.
    EXPECT_EQ(NearestCodePageText(c.character), Cp437(c.nearest));
  }
}

// The whole of Latin Extended-A has a nearest text, of letters and marks
// that print.
TEST(NearestText, EveryLatinExtendedALetterHasPrintableText) {
  for (char32_t character = 0x100; character < 0x180; ++character) {
    SCOPED_TRACE(static_cast<unsigned>(character));
    const std::string_view text = NearestCodePageText(character);
    ASSERT_FALSE(text.empty());
    // Every byte must be at least 0x20, so no control code comes out; bytes above 0x7F pass as
    // printable.
    for (char code : text) EXPECT_GE(static_cast<unsigned char>(code), 0x20);
  }
}

}  // namespace
}  // namespace clubdex
