#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Cp437.h"
#include "FileSupport.h"
#include "ScreenModel.h"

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

// Row text without its trailing blanks.
inline std::string TrimmedRow(const ScreenModel& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Columns first..last (1-based) of a row.
inline std::string RowSpan(const ScreenModel& screen, int row, int first, int last) {
  return screen.RowText(row).substr(first - 1, last - first + 1);
}

}  // namespace clubdex::testing
