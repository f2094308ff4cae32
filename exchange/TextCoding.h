#pragma once

#include <string>
#include <string_view>

namespace clubdex {

// Code page 437 bytes as UTF-8, each byte as the glyph the screen shows.
std::string Cp437ToUtf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes. A text that is not UTF-8, holds a
// control code or a character without a code page 437 code is refused with
// what is wrong in problem.
struct Cp437Text {
  std::string bytes;
  std::string problem;  // empty when converted
};
Cp437Text Utf8ToCp437(std::string_view text);
// The same into a result whose storage is reused.
void Utf8ToCp437(std::string_view text, Cp437Text& into);

}  // namespace clubdex
