#include "FindPrompt.h"

#include <algorithm>
#include <string>

#include "PromptBox.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr std::string_view kInNoRecord = " is in no record";
constexpr std::size_t kMessageWidth = 60;  // inside the message box

}  // namespace

void FindAndMove(Console& console, const KeyedRecordFile& records, int& position,
                 std::span<const FieldSpan> fields) {
  const std::string text = AskInBox(console, "Find: ", " Type a text to find and press <Enter> ");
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
