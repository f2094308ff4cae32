#include "RecordListing.h"

#include "KeyTexts.h"
#include "ScreenRoutines.h"

namespace clubdex {

bool PrintEveryRecord(Console& console, const KeyedRecordFile& records, std::span<char> record,
                      const RecordListing& listing) {
  const int count = records.RecordCount();
  for (int position = 1; position <= count; ++position) {
    // Read by the entry's own record number: two records with one name are
    // both printed.
    records.ReadAtPosition(position, record);
    CenterText(console, 10, listing.progress(position, count));
    CenterText(console, 16, listing.stopHint);
    if (console.ReadKey() == kEscKey) return false;
    ClearRows(console, 21, 23, 1, 80);
    CenterText(console, 23, listing.printing(position));
    // A slow printer may hold the record a long while: the user must see
    // which one it is before then.
    console.Present();
    listing.printRecord(position);
  }
  return true;
}

}  // namespace clubdex
