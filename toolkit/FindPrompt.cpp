#include "FindPrompt.h"

#include <algorithm>
#include <string>

#include "LineInput.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr int kBoxLeft = 10, kBoxRight = 71;
constexpr std::string_view kPrompt = "Find: ";
constexpr std::string_view kInNoRecord = " is in no record";
constexpr std::size_t kMessageWidth = 60;  // inside the message box

// What the user typed in the box; the cursor and the box's rows are left
// cleared.
std::string AskForText(Console& console) {
  ClearRows(console, 21, 23, 1, 80);
  DrawBox(console, LineStyle::Single, 21, kBoxLeft, 23, kBoxRight);
  CenterText(console, 23, " Type a text to find and press <Enter> ");
  const int column = kBoxLeft + 2;
  console.LocateCursor(22, column);
  const auto room = static_cast<std::size_t>(kBoxRight - 1 - column + 1) - kPrompt.size();
  std::string text = ReadLineInFrame(console, kPrompt, false, room);
  ClearRows(console, 21, 23, 1, 80);
  return text;
}

}  // namespace

void FindAndMove(Console& console, const KeyedRecordFile& records, int& position,
                 std::span<const FieldSpan> fields) {
  const std::string text = AskForText(console);
  if (text.empty()) return;
  if (int found = NextPositionHolding(records, position, text, fields)) {
    position = found;
    return;
  }
  std::string shown = UpperCaseLetters(text);
  shown.resize(std::min(shown.size(), kMessageWidth - kInNoRecord.size()));
  ShowMessage(console, shown + std::string(kInNoRecord));
}

}  // namespace clubdex
