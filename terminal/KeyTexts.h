/*
 * Fixed key texts that callers compare a KeyEvent's key against: one character for Enter, Esc, Tab
 * and Backspace, or a zero byte followed by a scan code for the others.
 */
#pragma once

#include <string_view>

namespace clubdex {

// Key texts: one character, or code 0 followed by the key's scan code.
inline constexpr std::string_view kEnterKey{"\r", 1};
inline constexpr std::string_view kEscKey{"\x1b", 1};
inline constexpr std::string_view kTabKey{"\t", 1};
inline constexpr std::string_view kBackspaceKey{"\x08", 1};
// The explicit length 2 is needed. A view built from the literal alone would stop at the leading
// zero byte and be empty.
inline constexpr std::string_view kHomeKey{"\0\x47", 2};
inline constexpr std::string_view kUpKey{"\0\x48", 2};
inline constexpr std::string_view kPgUpKey{"\0\x49", 2};
inline constexpr std::string_view kLeftKey{"\0\x4B", 2};
inline constexpr std::string_view kRightKey{"\0\x4D", 2};
inline constexpr std::string_view kEndKey{"\0\x4F", 2};
inline constexpr std::string_view kDownKey{"\0\x50", 2};
inline constexpr std::string_view kPgDnKey{"\0\x51", 2};
inline constexpr std::string_view kInsKey{"\0\x52", 2};
inline constexpr std::string_view kDelKey{"\0\x53", 2};
inline constexpr std::string_view kF1Key{"\0\x3B", 2};

}  // namespace clubdex
