#include "NearestText.h"

#include <array>
#include <string>
#include <utility>

#include "Cp437.h"

namespace clubdex {

namespace {

// The letters of Latin Extended-A, U+0100 to U+017F, as their nearest code
// page text.
constexpr std::u32string_view kLatinExtendedA[128] = {
    U"A", U"a", U"A", U"a", U"A", U"a", U"C", U"c", U"C", U"c", U"C", U"c", U"C", U"c", U"D", U"d",
    U"D", U"d", U"E", U"e", U"E", U"e", U"E", U"e", U"E", U"e", U"E", U"e", U"G", U"g", U"G", U"g",
    U"G", U"g", U"G", U"g", U"H", U"h", U"H", U"h", U"I", U"i", U"I", U"i", U"I", U"i", U"I", U"i",
    U"I", U"i", U"IJ", U"ij", U"J", U"j", U"K", U"k", U"k", U"L", U"l", U"L", U"l", U"L", U"l", U"L",
    U"l", U"L", U"l", U"N", U"n", U"N", U"n", U"N", U"n", U"'n", U"N", U"n", U"O", U"o", U"O", U"o",
    U"Ö", U"ö", U"OE", U"oe", U"R", U"r", U"R", U"r", U"R", U"r", U"S", U"s", U"S", U"s", U"S", U"s",
    U"S", U"s", U"T", U"t", U"T", U"t", U"T", U"t", U"U", U"u", U"U", U"u", U"U", U"u", U"U", U"u",
    U"Ü", U"ü", U"U", U"u", U"W", U"w", U"Y", U"y", U"Y", U"Z", U"z", U"Z", U"z", U"Z", U"z", U"s",
};

// Latin-1 letters the code page lacks, and typographic marks. A capital
// whose small letter the code page has becomes that small letter, which
// keeps its accent; a name in capitals then stores its plain capital (see
// UpperCaseLetters).
constexpr std::pair<char32_t, std::u32string_view> kOtherCharacters[] = {
    {U'À', U"à"}, {U'Á', U"á"}, {U'Â', U"â"}, {U'Ã', U"A"}, {U'È', U"è"}, {U'Ê', U"ê"}, {U'Ë', U"ë"},
    {U'Ì', U"ì"}, {U'Í', U"í"}, {U'Î', U"î"}, {U'Ï', U"ï"}, {U'Ð', U"D"}, {U'Ò', U"ò"}, {U'Ó', U"ó"},
    {U'Ô', U"ô"}, {U'Õ', U"O"}, {U'Ø', U"O"}, {U'Ù', U"ù"}, {U'Ú', U"ú"}, {U'Û', U"û"}, {U'Ý', U"Y"},
    {U'Þ', U"Th"}, {U'ã', U"a"}, {U'ð', U"d"}, {U'õ', U"o"}, {U'ø', U"o"}, {U'ý', U"y"}, {U'þ', U"th"},
    {U'\u2013', U"-"}, {U'\u2014', U"-"}, {U'\u2018', U"'"}, {U'\u2019', U"'"}, {U'\u2026', U"..."},
};

std::string InCodePage(std::u32string_view text) {
  std::string bytes;
  for (char32_t character : text) bytes.push_back(static_cast<char>(*UnicodeToCp437(character)));
  return bytes;
}

struct NearestTexts {
  std::array<std::string, 128> latinExtendedA;
  std::array<std::pair<char32_t, std::string>, std::size(kOtherCharacters)> others;
};

const NearestTexts& Texts() {
  static const NearestTexts texts = [] {
    NearestTexts built;
    for (std::size_t i = 0; i < built.latinExtendedA.size(); ++i) {
      built.latinExtendedA[i] = InCodePage(kLatinExtendedA[i]);
    }
    for (std::size_t i = 0; i < built.others.size(); ++i) {
      built.others[i] = {kOtherCharacters[i].first, InCodePage(kOtherCharacters[i].second)};
    }
    return built;
  }();
  return texts;
}

}  // namespace

std::string_view NearestCodePageText(char32_t character) {
  const NearestTexts& texts = Texts();
  if (character >= 0x100 && character < 0x180) return texts.latinExtendedA[character - 0x100];
  for (const auto& [other, text] : texts.others) {
    if (other == character) return text;
  }
  return {};
}

}  // namespace clubdex
