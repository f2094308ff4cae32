#include "CodePageLetters.h"

#include <array>

namespace clubdex {

namespace {

// The letters beyond ASCII: the code, its capital in a name, and the plain
// letter and accent it sorts as. A small letter whose capital the code page
// lacks is written in capitals as its plain capital (á A, ë E), as people
// write NUÑEZ or FERNANDEZ in capitals; ß stays, as it does in German names
// written in capitals. The Greek letters are mathematical signs on the PC
// and keep their codes' places, a small one sorting at its capital's.
struct Letter {
  unsigned char code;
  unsigned char capital;
  char base;
  Accent accent;
};

constexpr Letter kLetters[] = {
    {0x80, 0x80, 'C', Accent::Cedilla},     // Ç
    {0x81, 0x9A, 'U', Accent::Diaeresis},   // ü
    {0x82, 0x90, 'E', Accent::Acute},       // é
    {0x83, 'A', 'A', Accent::Circumflex},   // â
    {0x84, 0x8E, 'A', Accent::Diaeresis},   // ä
    {0x85, 'A', 'A', Accent::Grave},        // à
    {0x86, 0x8F, 'A', Accent::Ring},        // å
    {0x87, 0x80, 'C', Accent::Cedilla},     // ç
    {0x88, 'E', 'E', Accent::Circumflex},   // ê
    {0x89, 'E', 'E', Accent::Diaeresis},    // ë
    {0x8A, 'E', 'E', Accent::Grave},        // è
    {0x8B, 'I', 'I', Accent::Diaeresis},    // ï
    {0x8C, 'I', 'I', Accent::Circumflex},   // î
    {0x8D, 'I', 'I', Accent::Grave},        // ì
    {0x8E, 0x8E, 'A', Accent::Diaeresis},   // Ä
    {0x8F, 0x8F, 'A', Accent::Ring},        // Å
    {0x90, 0x90, 'E', Accent::Acute},       // É
    {0x91, 0x92, 'A', Accent::Ligature},    // æ
    {0x92, 0x92, 'A', Accent::Ligature},    // Æ
    {0x93, 'O', 'O', Accent::Circumflex},   // ô
    {0x94, 0x99, 'O', Accent::Diaeresis},   // ö
    {0x95, 'O', 'O', Accent::Grave},        // ò
    {0x96, 'U', 'U', Accent::Circumflex},   // û
    {0x97, 'U', 'U', Accent::Grave},        // ù
    {0x98, 'Y', 'Y', Accent::Diaeresis},    // ÿ
    {0x99, 0x99, 'O', Accent::Diaeresis},   // Ö
    {0x9A, 0x9A, 'U', Accent::Diaeresis},   // Ü
    {0x9F, 'F', 'F', Accent::Hook},         // ƒ
    {0xA0, 'A', 'A', Accent::Acute},        // á
    {0xA1, 'I', 'I', Accent::Acute},        // í
    {0xA2, 'O', 'O', Accent::Acute},        // ó
    {0xA3, 'U', 'U', Accent::Acute},        // ú
    {0xA4, 0xA5, 'N', Accent::Tilde},       // ñ
    {0xA5, 0xA5, 'N', Accent::Tilde},       // Ñ
    {0xE1, 0xE1, 'S', Accent::Ligature},    // ß, whose capital is two letters
    {0xE5, 0xE4, 0, Accent::None},          // σ
    {0xED, 0xE8, 0, Accent::None},          // φ
};

struct CodeTables {
  std::array<unsigned char, 256> capital{};
  std::array<NameWeight, 256> weight{};
};

constexpr CodeTables MakeTables() {
  CodeTables tables;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<unsigned char>(code);
    tables.capital[code] = byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 32) : byte;
    tables.weight[code] = {byte, Accent::None};
  }
  for (const Letter& letter : kLetters) {
    tables.capital[letter.code] = letter.capital;
    tables.weight[letter.code] = {letter.base != 0 ? static_cast<unsigned char>(letter.base) : letter.capital,
                                  letter.accent};
  }
  return tables;
}

constexpr CodeTables kTables = MakeTables();

}  // namespace

NameWeight NameWeightOf(unsigned char code) { return kTables.weight[code]; }

unsigned char CapitalOf(unsigned char code) { return kTables.capital[code]; }

std::string UpperCaseLetters(std::string text) {
  for (char& c : text) c = static_cast<char>(CapitalOf(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace clubdex
