#include "FindText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CodePageLetters.h"

namespace clubdex {

namespace {

bool HoldsText(std::span<const char> record, std::string_view upperText,
               std::span<const FieldSpan> fields) {
  for (const FieldSpan& field : fields) {
    std::string bytes(record.data() + field.offset, static_cast<std::size_t>(field.width));
    if (UpperCaseLetters(std::move(bytes)).find(upperText) != std::string::npos) return true;
  }
  return false;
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

}  // namespace clubdex
