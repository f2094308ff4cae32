#pragma once

// Records and files for the tests of the record file and the exchange, which
// link no screen: the standard library, POSIX and the code page only.

#include <cstddef>
#include <string>
#include <string_view>

#include "Cp437.h"
#include "FileSupport.h"

namespace clubdex::testing {

using testfiles::ReadFileBytes;
using testfiles::TempDir;
using testfiles::WriteFileBytes;

// A record of the given length whose first 25 bytes are name, blank-padded,
// and the rest filled with fill.
inline std::string MakeRecord(const std::string& name, std::size_t length, char fill = ' ') {
  std::string record = name.substr(0, 25);
  record.resize(25, ' ');
  record.resize(length, fill);
  return record;
}

// The code page 437 bytes of a text written as its glyphs, such as a name
// with accents: Cp437(U"MÜLLER") is "M\x9ALLER".
inline std::string Cp437(std::u32string_view glyphs) {
  std::string bytes;
  for (char32_t glyph : glyphs) bytes.push_back(static_cast<char>(UnicodeToCp437(glyph).value()));
  return bytes;
}

}  // namespace clubdex::testing
