/*
 * Escapes vCard text values and folds content lines, moving each cut back to a UTF-8 lead byte so
 * that no continuation line starts inside a character.
 */
#include "VCardText.h"

namespace clubdex {

namespace {

constexpr std::size_t kLongestLine = 75;

// True for a UTF-8 continuation byte, 10xxxxxx.
bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string VCardEscaped(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case ',': escaped += "\\,"; break;
      case ';': escaped += "\\;"; break;
      case '\n': escaped += "\\n"; break;
      // A CR is dropped, so CR LF becomes a single \n escape.
      case '\r': break;
      default: escaped += c;
    }
  }
  return escaped;
}

void AppendVCardLine(std::string& out, std::string_view line) {
  std::size_t room = kLongestLine;
  while (line.size() > room) {
    // A 100-byte line gives its first 75 bytes, then a blank and the other 25; if byte 75
    // continues a character, the cut moves back to that character's lead byte.
    std::size_t cut = room;
    while (cut > 0 && ContinuesCharacter(line[cut])) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLongestLine - 1;  // the blank that starts the continuation counts
  }
  out.append(line);
  out += "\r\n";
}

}  // namespace clubdex
