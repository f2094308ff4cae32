/*
 * Asks for a text in a prompt box, keeping the answer as the last text looked for. It then moves
 * the position to the next record that holds the text, or shows a message saying no record does.
 */
#include "FindPrompt.h"

#include <string>

#include "PromptBox.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr std::string_view kInNoRecord = " is in no record";

}  // namespace

FindEnd FindAndMove(Console& console, const KeyedRecordFile& records, int& position,
                    std::span<const FieldSpan> fields, std::string& lastText) {
  const std::string text = AskInBox(console, "Find: ", " Type a text to find and press <Enter> ", lastText);
  if (text.empty()) return FindEnd::NoMove;
  lastText = text;
  // A zero from NextPositionHolding means no record holds the text, so the position stays as it
  // was.
  if (int found = NextPositionHolding(records, position, text, fields)) {
    // A record found at or before the one shown means the search passed the last record. For
    // example, position 5 and found 2 gives WentRound, and so does found 5.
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
