/*
 * Reads, writes and shows the fixed-width fields of a 211-byte player record through the offsets
 * and widths in kPlayerFields. StoreField and FieldBytes work on the buffer in place. ReadField
 * and ExportFields trim trailing blanks for editing and export. The display functions put labels
 * and texts on console rows 5 to 15, with the deletion notice on row 19.
 */
#include "PlayerRecord.h"

#include <algorithm>

#include "ScreenRoutines.h"

namespace clubdex {

std::string_view FieldBytes(const PlayerBuffer& record, PlayerField field) {
  const PlayerFieldLayout& layout = kPlayerFields[field];
  return {record.data() + layout.offset, static_cast<std::size_t>(layout.width)};
}

std::string ReadField(const PlayerBuffer& record, PlayerField field) {
  return std::string(TrimTrailingBlanks(FieldBytes(record, field)));
}

void StoreField(PlayerBuffer& record, PlayerField field, std::string_view text) {
  const PlayerFieldLayout& layout = kPlayerFields[field];
  // Longer text is cut and shorter text padded: 30 letters into the 25-wide name keep the first
  // 25. A 3-letter text leaves 22 blanks, so no earlier bytes remain in the field.
  std::size_t kept = std::min(text.size(), static_cast<std::size_t>(layout.width));  // cut to fit
  char* start = record.data() + layout.offset;
  std::copy_n(text.data(), kept, start);
  std::fill(start + kept, start + layout.width, ' ');
}

// Only '*' marks a record; any other byte, a blank included, leaves it unmarked.
bool IsMarkedForDeletion(const PlayerBuffer& record) { return record[kDeleteMarkOffset] == '*'; }

void SetDeleteMark(PlayerBuffer& record, char mark) { record[kDeleteMarkOffset] = mark; }

void BlankPlayerRecord(PlayerBuffer& record) { record.fill(' '); }

void ShowPlayerRecord(Console& console, const PlayerBuffer& record) {
  // Row 19 is blanked first, so the notice of a marked record shown earlier does not stay under an
  // unmarked one.
  console.LocateCursor(19, 2);
  console.PutText(std::string(78, ' '), true);
  for (int field = 0; field < kPlayerFieldCount; ++field) {
    const PlayerFieldLayout& layout = kPlayerFields[field];
    console.LocateCursor(layout.row, 2);
    console.PutText(layout.label, false);
    console.PutText(FieldBytes(record, static_cast<PlayerField>(field)), true);
  }
  if (IsMarkedForDeletion(record)) CenterText(console, 19, ">>> This Record is Marked for Deletion <<<");
}

void ShowFieldNames(Console& console) {
  for (const PlayerFieldLayout& layout : kPlayerFields) {
    console.LocateCursor(layout.row, 14);
    console.PutText(layout.fieldName, true);
  }
}

std::array<std::string, 12> ExportFields(const PlayerBuffer& record, std::string_view indexKey) {
  std::array<std::string, 12> texts;
  // The name comes from the index key passed in, not from the record's own name bytes.
  texts[0] = TrimTrailingBlanks(indexKey);
  for (int field = kStreetAdd; field < kPlayerFieldCount; ++field) {
    texts[field] = ReadField(record, static_cast<PlayerField>(field));
  }
  // The mark is a single byte: a blank mark exports as an empty text, '*' as itself.
  texts[11] = TrimTrailingBlanks(std::string_view(&record[kDeleteMarkOffset], 1));
  return texts;
}

}  // namespace clubdex
