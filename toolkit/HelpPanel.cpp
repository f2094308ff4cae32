/*
 * Draws a list of keys in a framed panel centred in the work area, waits for one key, then
 * restores the screen saved before drawing. WaitKeyWithHelp repeats that wait, showing the panel
 * each time F1 or "?" arrives. It returns as soon as any other key is pressed, leaving that key in
 * LastKey for the caller.
 */
#include "HelpPanel.h"

#include <algorithm>

#include "KeyTexts.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// The work area between the banner and the frame's bottom, rows 4-19.
constexpr int kAreaTop = 4, kAreaRows = 16;
constexpr int kPanelLeft = 9, kPanelRight = 72;
constexpr int kTextColumn = kPanelLeft + 2;
// The text runs from column 11 to column 70, which leaves a blank cell before the right border at
// column 72: 72 - 11 - 1 = 60 columns.
constexpr std::size_t kTextWidth = kPanelRight - kTextColumn - 1;
constexpr std::string_view kHeading = " Keys ";
constexpr std::string_view kFooter = " Press any key to return ";

void PutAt(Console& console, int row, int column, std::string_view text) {
  console.LocateCursor(row, column);
  console.PutText(text, true);
}

// A border's text centred in its rule.
void PutInBorder(Console& console, int row, std::string_view text) {
  const int width = kPanelRight - kPanelLeft + 1;
  // The panel is 64 cells wide, so " Keys " (6 characters) starts at column 9 + (64 - 6) / 2 = 38.
  PutAt(console, row, kPanelLeft + (width - static_cast<int>(text.size())) / 2, text);
}

}  // namespace

bool AsksForHelp(std::string_view key, HelpKeys keys) {
  return key == kF1Key || (keys == HelpKeys::F1OrQuestionMark && key == "?");
}

void ShowHelpPanel(Console& console, HelpLines lines) {
  // The screen is saved before anything is drawn, so RestoreScreen returns the cells, cursor and
  // colours to the caller's state.
  const ScreenModel saved = console.SaveScreen();
  // Cut explicitly: the panel never reaches the frame.
  lines = lines.first(std::min(lines.size(), kHelpPanelLines));
  const int height = static_cast<int>(lines.size()) + 4;  // frame and a blank row inside each
  // With 12 lines the height is 16, so the panel spans rows 4-19 and fills the area. With 3 lines
  // the height is 7, so the top is 4 + 9 / 2 = 8 and the bottom is 14.
  const int top = kAreaTop + (kAreaRows - height) / 2;
  const int bottom = top + height - 1;
  console.SetColor(7, 0);
  ClearRows(console, top, bottom, kPanelLeft, kPanelRight - kPanelLeft + 1);
  DrawBox(console, LineStyle::Single, top, kPanelLeft, bottom, kPanelRight);
  PutInBorder(console, top, kHeading);
  PutInBorder(console, bottom, kFooter);
  // Starting at top + 2 leaves a blank row under the top border.
  int row = top + 2;
  for (std::string_view line : lines) {
    PutAt(console, row++, kTextColumn, line.substr(0, kTextWidth));
  }
  WaitKey(console);
  console.RestoreScreen(saved);
}

void WaitKeyWithHelp(Console& console, HelpLines lines) {
  for (;;) {
    WaitKey(console);
    if (!AsksForHelp(console.LastKey(), HelpKeys::F1OrQuestionMark)) return;
    ShowHelpPanel(console, lines);
  }
}

}  // namespace clubdex
