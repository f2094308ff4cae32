#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// Whether any of the screens (a terminal's PresentedHistory) held text on row:
// a message shown for a moment and gone by the end.
inline bool AnyScreenShows(const std::vector<ScreenModel>& screens, int row, std::string_view text) {
  return std::any_of(screens.begin(), screens.end(),
                     [&](const ScreenModel& screen) { return screen.RowText(row).find(text) != std::string::npos; });
}

}  // namespace clubdex::testing
