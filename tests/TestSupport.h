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

// Whether any of the screens showed a message box holding exactly message,
// whole, between the box's sides on row 22.
inline bool AnyMessageBoxHolds(const std::vector<ScreenModel>& screens, std::string_view message) {
  return std::any_of(screens.begin(), screens.end(), [&](const ScreenModel& screen) {
    const std::string row = screen.RowText(22);
    const std::size_t left = row.find('\xB3'), right = row.rfind('\xB3');
    if (left == std::string::npos || right <= left) return false;
    const std::string inside = row.substr(left + 1, right - left - 1);
    const std::size_t at = inside.find(message);
    const auto blank = [](std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; };
    return !message.empty() && at != std::string::npos && blank(std::string_view(inside).substr(0, at)) &&
           blank(std::string_view(inside).substr(at + message.size()));
  });
}

// The lines that stand on no row of the screen: a help panel lists its
// lines one to a row.
inline std::vector<std::string> MissingLines(const ScreenModel& screen, const std::vector<std::string>& lines) {
  std::vector<std::string> missing;
  for (const std::string& line : lines) {
    bool found = false;
    for (int row = 1; row <= kScreenRows && !found; ++row) found = screen.RowText(row).find(line) != std::string::npos;
    if (!found) missing.push_back(line);
  }
  return missing;
}

}  // namespace clubdex::testing
