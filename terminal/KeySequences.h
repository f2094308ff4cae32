#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "KeyDecoder.h"

// What one key's bytes are: a character in UTF-8, or an escape sequence
// that is a key, a paste mark or a terminal report to throw away. Each
// decoder looks at the start of the undecoded bytes.
namespace clubdex::keydecoding {

inline constexpr char kEsc = '\x1b';

enum class Outcome { Key, Drop, Partial };

// The bracketed paste marks: what lies between them was pasted, not typed.
enum class PasteMark { None, Start, End };
inline constexpr std::string_view kPasteStart = "\x1b[200~";
inline constexpr std::string_view kPasteEnd = "\x1b[201~";

// The result of decoding the start of the undecoded bytes.
struct Match {
  Outcome outcome = Outcome::Partial;
  std::size_t length = 0;
  KeyEvent event;
  PasteMark mark = PasteMark::None;
};

inline const Match kPartial{};

Match KeyMatch(std::size_t length, std::string key);
Match Refused(std::size_t length);
Match Drop(std::size_t length);
Match Mark(std::size_t length, PasteMark mark);

// in starts with a byte of 0x80 or more. A character the code page lacks
// is its nearest code page text, which may be several characters.
Match DecodeUtf8(std::string_view in);

// in starts with Esc.
Match DecodeEscape(std::string_view in);

// A sequence that stopped short: what the user most likely typed.
Match ResolveStalled(std::string_view in);

}  // namespace clubdex::keydecoding
