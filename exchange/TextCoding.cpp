/*
 * Moves text between encodings: UTF-8 is checked and walked by hand, other encodings go to UTF-8
 * through iconv with a carry for a sequence cut between calls, and UTF-8 goes to code page 437
 * bytes, a Cp437Text telling the first character that cannot be stored and why.
 */
#include "TextCoding.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "Cp437.h"
#include "NearestText.h"

namespace clubdex {

std::string Cp437ToUtf8(std::string_view bytes) { return Cp437BytesToUtf8(bytes); }

namespace {

// The character starting at text[at], moving at past it; nothing for a
// malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  // Lead byte 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a continuation byte or 0xF8
  // and up gives 0. at moves only on success.
  int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t character = lead & kLeadBits[length];
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (byte(at + i) & 0x3F);
  }
  // C0 80 decodes to 0, under the two-byte minimum 0x80, so overlong forms fail here, as do
  // surrogates and values past U+10FFFF.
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

std::size_t WholeUtf8(std::string_view text, bool& bad) {
  bad = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t next = at;
    if (NextCharacter(text, next)) {
      at = next;
      continue;
    }
    // Cut by the end of the text, or not UTF-8 at all?
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Text ending E2 82 is a cut character: its lead asks for more bytes than remain and all that
    // follow are continuation bytes, so bad stays false. E2 41 or a lone 80 sets bad.
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    bool cut = length != 0 && at + length > text.size();
    for (std::size_t i = at + 1; cut && i < text.size(); ++i) cut = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    bad = !cut;
    return at;
  }
  return at;
}

Utf8Decoder::Utf8Decoder(const std::string& encoding) : converter_(::iconv_open("UTF-8", encoding.c_str())) {}

Utf8Decoder::~Utf8Decoder() {
  if (Known()) ::iconv_close(converter_);
}

bool Utf8Decoder::Decode(std::string_view bytes, std::string& out) {
  std::string input;
  if (!carry_.empty()) {
    input = carry_ + std::string(bytes);
    carry_.clear();
    bytes = input;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    const std::size_t used = out.size();
    // Four output bytes per input byte plus 16 is a first guess; E2BIG loops to grow it from where
    // iconv stopped.
    out.resize(used + inLeft * 4 + 16);
    char* to = out.data() + used;
    std::size_t toLeft = out.size() - used;
    const std::size_t done = ::iconv(converter_, &in, &inLeft, &to, &toLeft);
    const int error = errno;
    out.resize(out.size() - toLeft);
    if (done != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    // EINVAL: the input ends inside a character, whose bytes wait in carry_ for the next call; any
    // other failure returns false.
    if (error == EINVAL) {
      carry_.assign(in, inLeft);
      break;
    }
    return false;
  }
  return true;
}

Cp437Text Utf8ToCp437(std::string_view text, Letters letters) {
  Cp437Text result;
  Utf8ToCp437(text, result, letters);
  return result;
}

void Utf8ToCp437(std::string_view text, Cp437Text& result, Letters letters) {
  // All fields reset, since one Cp437Text is reused from value to value.
  result.bytes.clear();
  result.problem.clear();
  result.nearestExists = false;
  result.changed = false;
  result.lineBreak = false;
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
      // Only CR and LF set lineBreak, letting the caller join a cell's lines and convert again; a
      // tab is refused like other control codes.
      result.lineBreak = *character == U'\r' || *character == U'\n';
      result.problem = "holds the control code " + CodePointName(*character);
      return;
    }
    std::optional<unsigned char> code = UnicodeToCp437(*character);
    // Nearest text is sought only when no byte exists, so an exact byte wins even under
    // Letters::Nearest.
    const std::string_view nearest = code ? std::string_view() : NearestCodePageText(*character);
    if (!nearest.empty() && letters == Letters::Nearest) {
      result.bytes.append(nearest);
      result.changed = true;
      continue;
    }
    if (!code) {
      // True only under Letters::Exact, when a nearest text exists but was not used.
      result.nearestExists = !nearest.empty();
      std::string shown;
      AppendUtf8(shown, *character);
      result.problem = shown + " (" + CodePointName(*character) + ") has no code page 437 character";
      return;
    }
    result.bytes.push_back(static_cast<char>(*code));
  }
}

}  // namespace clubdex
