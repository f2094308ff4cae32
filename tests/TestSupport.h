#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "RecordSupport.h"
#include "ScreenModel.h"

namespace clubdex::testing {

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
