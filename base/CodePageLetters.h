#pragma once

#include <cstdint>
#include <string>

namespace clubdex {

// The accents a letter of code page 437 can carry, in the order in which
// they sort after the plain letter. Æ and æ sort as A with a ligature, ß as
// S: one letter per code, so that a name sorts the same whether its
// trailing blanks are counted or not.
enum class Accent : std::uint8_t {
  None,
  Acute,
  Grave,
  Circumflex,
  Diaeresis,
  Ring,
  Tilde,
  Cedilla,
  Hook,
  Ligature,
};

// Where a code sorts in a name: an accented letter as its plain capital
// (ü, Ü and ú as U), a small letter beyond ASCII with a capital in the code
// page as that capital (σ as Σ), every other code as itself, ASCII
// included.
struct NameWeight {
  unsigned char letter;
  Accent accent;
};
NameWeight NameWeightOf(unsigned char code);

// Puts a name in capitals: a-z become A-Z, each letter of the code page
// that has a capital in it becomes that capital (ü Ü, é É, ä Ä, å Å, æ Æ,
// ö Ö, ç Ç, ñ Ñ, σ Σ, φ Φ), and each letter without one its plain capital
// (á à â A, ê ë è E, í ï î ì I, ó ô ò O, ú û ù U, ÿ Y, ƒ F): núñez, sofía
// becomes NUÑEZ, SOFIA. ß, whose capital is two letters, and all other
// codes stay as they are.
std::string UpperCaseLetters(std::string text);
// The same for one code.
unsigned char CapitalOf(unsigned char code);

}  // namespace clubdex
