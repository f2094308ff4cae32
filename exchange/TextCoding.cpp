#include "TextCoding.h"

#include <cstdio>
#include <optional>

#include "Cp437.h"

namespace clubdex {

std::string Cp437ToUtf8(std::string_view bytes) { return Cp437BytesToUtf8(bytes); }

namespace {

// The character starting at text[at], moving at past it; nothing for a
// malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t character = lead & kLeadBits[length];
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (byte(at + i) & 0x3F);
  }
  if (character < kSmallest[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return character;
}

bool IsControlCode(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

}  // namespace

Cp437Text Utf8ToCp437(std::string_view text) {
  Cp437Text result;
  Utf8ToCp437(text, result);
  return result;
}

void Utf8ToCp437(std::string_view text, Cp437Text& result) {
  result.bytes.clear();
  result.problem.clear();
  for (std::size_t at = 0; at < text.size();) {
    // Printable ASCII is the same byte in both.
    std::size_t plain = at;
    while (plain < text.size() && text[plain] >= ' ' && text[plain] <= '~') ++plain;
    if (plain > at) {
      result.bytes.append(text.data() + at, plain - at);
      at = plain;
      continue;
    }
    std::optional<char32_t> character = NextCharacter(text, at);
    if (!character) {
      result.problem = "not valid UTF-8";
      return;
    }
    if (IsControlCode(*character)) {
      result.problem = "holds the control code " + CodePointName(*character);
      return;
    }
    std::optional<unsigned char> code = UnicodeToCp437(*character);
    if (!code) {
      std::string shown;
      AppendUtf8(shown, *character);
      result.problem = shown + " (" + CodePointName(*character) + ") has no code page 437 character";
      return;
    }
    result.bytes.push_back(static_cast<char>(*code));
  }
}

}  // namespace clubdex
