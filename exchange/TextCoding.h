#pragma once

#include <iconv.h>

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
  bool nearestExists = false;  // refused for a character Letters::Nearest would replace
  bool changed = false;        // a character was replaced by its nearest
  bool lineBreak = false;      // refused for a CR or LF
};
// Nearest: a character without a code becomes the nearest code page text
// (ř r, Ł L, ő ö) where there is one (NearestCodePageText).
enum class Letters { Exact, Nearest };
Cp437Text Utf8ToCp437(std::string_view text, Letters letters = Letters::Exact);
// The same into a result whose storage is reused.
void Utf8ToCp437(std::string_view text, Cp437Text& into, Letters letters = Letters::Exact);

// How many bytes at the start of text are whole UTF-8 characters; bad is set
// when a byte there cannot be UTF-8, whatever follows. What remains after
// the count is the start of a character the text's end cut.
std::size_t WholeUtf8(std::string_view text, bool& bad);

// Text of any encoding iconv knows, as UTF-8, taken in pieces of any size.
class Utf8Decoder {
 public:
  // Known() tells whether iconv knows the encoding.
  explicit Utf8Decoder(const std::string& encoding);
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  bool Known() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
  // Appends the UTF-8 of bytes to out, keeping a character the piece cut
  // for the next; false at bytes that are not of the encoding.
  bool Decode(std::string_view bytes, std::string& out);
  // False when the text ended inside a character.
  bool Ended() const { return carry_.empty(); }

 private:
  iconv_t converter_;
  std::string carry_;
};

}  // namespace clubdex
