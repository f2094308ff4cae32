#include "AppendAndResort.h"

#include <string_view>

#include "ScreenRoutines.h"

namespace clubdex {

namespace {

void ResortWithMessage(Console& console, KeyedRecordFile& records, std::string_view message) {
  ClearRows(console, 23, 23, 1, 80);
  CenterText(console, 23, message);
  console.LocateCursor(23, 63);
  console.SetCursorShape(true, 0, 13);
  console.Present();
  records.SortIndex();
  // The message goes with the sort: what the screen shows next on row 23
  // may be shorter and must not stand between its ends.
  ClearRows(console, 23, 23, 1, 80);
  console.SetCursorShape(true, 11, 13);
}

}  // namespace

void AppendAndResort(Console& console, KeyedRecordFile& records, std::span<const char> record) {
  records.Append(record);
  ResortWithMessage(console, records, "Adding the record and re-sorting the index...");
}

int IndexPositionOf(const KeyedRecordFile& records, int recordNumber) {
  for (int position = 1; position <= records.RecordCount(); ++position) {
    if (records.Index()[position].recordNumber == recordNumber) return position;
  }
  return 0;
}

int StoreInPlaceAndResort(Console& console, KeyedRecordFile& records, int recordNumber,
                          std::span<const char> record) {
  records.WriteRecord(recordNumber, record);
  int position = IndexPositionOf(records, recordNumber);
  if (position == 0) return 0;
  if (records.Index()[position].Key() == std::string_view(record.data(), kKeyLength)) return position;
  records.Index().Set(position, recordNumber, record);
  ResortWithMessage(console, records, "Storing the record and re-sorting the index...");
  return IndexPositionOf(records, recordNumber);
}

}  // namespace clubdex
