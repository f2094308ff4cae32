#include "FindPrompt.h"

#include <string>

#include "LineInput.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr int kBoxLeft = 10, kBoxRight = 71;
constexpr std::string_view kPrompt = "Find: ";
constexpr std::string_view kInNoRecord = " is in no record";

// What the user typed in the box; the cursor and the box's rows are left
// cleared.
std::string AskForText(Console& console, std::string_view offered) {
  ClearRows(console, 21, 23, 1, 80);
  DrawBox(console, LineStyle::Single, 21, kBoxLeft, 23, kBoxRight);
  CenterText(console, 23, " Type a text to find and press <Enter> ");
  const int column = kBoxLeft + 2;
  console.LocateCursor(22, column);
  const auto room = static_cast<std::size_t>(kBoxRight - 1 - column + 1) - kPrompt.size();
  std::string text = ReadLineInFrame(console, kPrompt, false, room, offered);
  ClearRows(console, 21, 23, 1, 80);
  return text;
}

}  // namespace

FindEnd FindAndMove(Console& console, const KeyedRecordFile& records, int& position,
                    std::span<const FieldSpan> fields, std::string& lastText) {
  const std::string text = AskForText(console, lastText);
  if (text.empty()) return FindEnd::NoMove;
  lastText = text;
  if (int found = NextPositionHolding(records, position, text, fields)) {
    const bool wentRound = found <= position;
    position = found;
    return wentRound ? FindEnd::WentRound : FindEnd::Found;
  }
  // The message box widens to name the longest text the box takes.
  ShowMessage(console, UpperCaseLetters(text) + std::string(kInNoRecord));
  return FindEnd::NoMove;
}

void ShowSearchWentRound(Console& console) { ShowMessage(console, "Search went round to the first record"); }

}  // namespace clubdex
