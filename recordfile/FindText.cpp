#include "FindText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "LineInput.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr int kBoxLeft = 10, kBoxRight = 71;
constexpr std::string_view kPrompt = "Find: ";
constexpr std::string_view kInNoRecord = " is in no record";
constexpr std::size_t kMessageWidth = 60;  // inside the message box

bool HoldsText(std::span<const char> record, std::string_view upperText,
               std::span<const FieldSpan> fields) {
  for (const FieldSpan& field : fields) {
    std::string bytes(record.data() + field.offset, static_cast<std::size_t>(field.width));
    if (UpperCaseLetters(std::move(bytes)).find(upperText) != std::string::npos) return true;
  }
  return false;
}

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

int NextPositionHolding(const KeyedRecordFile& records, int position, std::string_view text,
                        std::span<const FieldSpan> fields) {
  const int count = records.RecordCount();
  const std::string upperText = UpperCaseLetters(std::string(text));
  std::vector<char> record(records.Params().recordLength);
  for (int step = 1; step <= count; ++step) {
    const int candidate = ((position - 1 + step) % count + count) % count + 1;
    records.ReadRecord(records.Index()[candidate].recordNumber, record);
    if (HoldsText(record, upperText, fields)) return candidate;
  }
  return 0;
}

void FindAndMove(Console& console, KeyedRecordFile& records, std::span<const FieldSpan> fields) {
  const std::string text = AskForText(console);
  if (text.empty()) return;
  if (int found = NextPositionHolding(records, records.CurrentPosition(), text, fields)) {
    records.CurrentPosition() = found;
    return;
  }
  std::string shown = UpperCaseLetters(text);
  shown.resize(std::min(shown.size(), kMessageWidth - kInNoRecord.size()));
  ShowMessage(console, shown + std::string(kInNoRecord));
}

}  // namespace clubdex
