#include "ScreenRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "BlankText.h"

namespace clubdex {

namespace {

struct BoxGlyphs {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr std::array<BoxGlyphs, 4> kBoxStyles{{
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // single line
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // double line
    {'\xB0', '\xB0', '\xB0', '\xB0', '\xB0', '\xB0'},  // light shade
    {'\xDB', '\xDB', '\xDB', '\xDB', '\xDB', '\xDB'},  // full block
}};

void PutAt(Console& console, int row, int column, std::string_view text) {
  console.LocateCursor(row, column);
  console.PutText(text, true);
}

void PutAt(Console& console, int row, int column, char code) {
  PutAt(console, row, column, std::string_view(&code, 1));
}

// Where WaitKey keeps the date and the time, in the banner's side panels.
constexpr int kClockRow = 2, kDateColumn = 6, kTimeColumn = 68;

// MM/DD/YY from the MM-DD-YYYY date text.
std::string BannerDate(const std::string& date) {
  return date.substr(0, 2) + "/" + date.substr(3, 2) + "/" + date.substr(8, 2);
}

std::string UpperCaseKey(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return key;
}

// The message box spans columns 10 to 71; a message longer than its 60
// cells widens it, with a blank either side, so that it is shown whole.
struct MessageBox {
  int left;
  int right;
};

MessageBox MessageBoxFor(std::string_view message) {
  constexpr int kWidth = 60;
  const int length = static_cast<int>(message.size());
  if (length <= kWidth) return {10, 71};
  const int column = (80 - length) / 2 + 1;  // as CenterText puts it
  return {std::max(column - 2, 1), std::min(column + length + 1, 80)};
}

}  // namespace

void CenterText(Console& console, int row, std::string_view text) {
  int column = (80 - static_cast<int>(text.size())) / 2 + 1;
  console.LocateCursor(row, column);
  console.PutText(text, true);
}

void ClearRows(Console& console, int firstRow, int lastRow, int column, int width) {
  const std::string blanks(width, ' ');
  for (int row = firstRow; row <= lastRow; ++row) PutAt(console, row, column, blanks);
}

void ClearWorkArea(Console& console) {
  ClearRows(console, 4, 19, 2, 78);
  ClearRows(console, 21, 23, 1, 80);
}

void DrawBox(Console& console, LineStyle style, int top, int left, int bottom, int right) {
  const BoxGlyphs& box = kBoxStyles[static_cast<int>(style) - 1];
  PutAt(console, top, left, box.topLeft);
  PutAt(console, top, right, box.topRight);
  PutAt(console, bottom, left, box.bottomLeft);
  PutAt(console, bottom, right, box.bottomRight);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    PutAt(console, row, left, box.vertical);
    PutAt(console, row, right, box.vertical);
  }
  const std::string run(right - left - 1, box.horizontal);
  PutAt(console, top, left + 1, run);
  PutAt(console, bottom, left + 1, run);
}

void DrawTripleFrame(Console& console, int top, int left, int bottom, int right) {
  DrawBox(console, LineStyle::Double, top, left, bottom, right);
  DrawBox(console, LineStyle::LightShade, top - 1, left - 1, bottom + 1, right + 1);
  DrawBox(console, LineStyle::FullBlock, top - 2, left - 2, bottom + 2, right + 2);
}

void DrawTitleBanner(Console& console) {
  DrawBox(console, LineStyle::Double, 1, 1, 20, 80);
  PutAt(console, 3, 2, std::string(78, glyph::kDoubleHorizontal));
  PutAt(console, 3, 1, glyph::kDoubleTeeRight);
  PutAt(console, 3, 80, glyph::kDoubleTeeLeft);
  PutAt(console, 1, 18, glyph::kDoubleTeeDown);
  PutAt(console, 1, 63, glyph::kDoubleTeeDown);
  PutAt(console, 3, 18, glyph::kDoubleTeeUp);
  PutAt(console, 3, 63, glyph::kDoubleTeeUp);
  PutAt(console, 2, 18, glyph::kDoubleVertical);
  PutAt(console, 2, 63, glyph::kDoubleVertical);
}

namespace {

constexpr int kTitleRow = 2;
constexpr int kTitleFirstColumn = 19;
constexpr std::size_t kTitleWidth = 44;

// Words stand two or more blanks apart and their letters one blank apart.
std::string ClosedUpLetters(std::string_view text) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != ' ') {
      result += text[at++];
      continue;
    }
    std::size_t blanks = text.find_first_not_of(' ', at);
    if (blanks == std::string_view::npos) break;
    if (blanks - at >= 2) result += ' ';
    at = blanks;
  }
  return result;
}

std::string FitTitle(std::string_view title) {
  if (title.size() <= kTitleWidth) return std::string(title);
  std::string_view trimmed = TrimBlanks(title);
  if (trimmed.size() <= kTitleWidth) return std::string(trimmed);
  std::string closedUp = ClosedUpLetters(trimmed);
  // Cut explicitly: nothing may reach the divider.
  if (closedUp.size() > kTitleWidth) closedUp.resize(kTitleWidth);
  return closedUp;
}

}  // namespace

void ShowTitle(Console& console, std::string_view title) {
  PutAt(console, kTitleRow, kTitleFirstColumn, std::string(kTitleWidth, ' '));
  const std::string fitted = FitTitle(title);
  // The same column CenterText gives a title that fits: the panel is
  // centred on the row.
  const int column = kTitleFirstColumn + static_cast<int>(kTitleWidth - fitted.size()) / 2;
  PutAt(console, kTitleRow, column, fitted);
}

void WaitKey(Console& console) {
  console.SetCursorShape(false);
  for (;;) {
    console.LastKey() = UpperCaseKey(console.ReadKey());
    PutAt(console, kClockRow, kDateColumn, BannerDate(console.DateText()));
    PutAt(console, kClockRow, kTimeColumn, console.TimeText());
    if (!console.LastKey().empty()) return;
    console.WaitForKeyOrClockChange();
  }
}

void ShowClockKeepingCursor(Console& console) {
  const std::string date = BannerDate(console.DateText());
  const std::string time = console.TimeText();
  const ScreenModel& screen = console.Screen();
  const std::string row = screen.RowText(kClockRow);
  if (row.compare(kDateColumn - 1, date.size(), date) == 0 &&
      row.compare(kTimeColumn - 1, time.size(), time) == 0) {
    return;
  }
  const ScreenModel::SavedCursor saved = console.SaveCursor();
  console.SetColor(7, 0);
  PutAt(console, kClockRow, kDateColumn, date);
  PutAt(console, kClockRow, kTimeColumn, time);
  console.RestoreCursor(saved);
}

void ShowMessage(Console& console, std::string_view message) {
  // The tone starts before the message is drawn: a key typed once the
  // message has shown for the tone's length is sure to be taken.
  console.Tone(100, 12.0);
  console.DropKeysWhileToneSounds();
  ClearRows(console, 21, 23, 1, 80);
  const MessageBox box = MessageBoxFor(message);
  DrawBox(console, LineStyle::Single, 21, box.left, 23, box.right);
  CenterText(console, 22, message);
  CenterText(console, 23, " Press any key to continue ");
  WaitKey(console);
  ClearRows(console, 21, 23, 1, 80);
}

// Reads the clock over and over; between reads the process sleeps for about
// one clock tick, which keeps the timing and costs no processor time.
void Pause(Console& console, std::int32_t seconds) {
  constexpr double kOneTick = 65536.0 / 1193182.0;
  float sum = console.SecondsSinceMidnight() + static_cast<float>(seconds);
  auto target = static_cast<std::int32_t>(std::nearbyint(sum));
  if (target >= 86400) {
    target -= 86400;
    while (console.SecondsSinceMidnight() > static_cast<float>(target)) {
      console.IdleBetweenClockReads(kOneTick);
    }
  }
  while (console.SecondsSinceMidnight() < static_cast<float>(target)) {
    console.IdleBetweenClockReads(kOneTick);
  }
}

}  // namespace clubdex
