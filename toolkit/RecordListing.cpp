#include "RecordListing.h"

#include "KeyTexts.h"
#include "ScreenRoutines.h"

namespace clubdex {

bool PrintEach(Console& console, int count, const Listing& listing) {
  for (int position = 1; position <= count; ++position) {
    CenterText(console, 10, listing.progress(position, count));
    CenterText(console, 16, listing.stopHint);
    if (console.ReadKey() == kEscKey) return false;
    ClearRows(console, 21, 23, 1, 80);
    CenterText(console, 23, listing.printing(position));
    // A slow printer may hold the item a long while: the user must see
    // which one it is before then.
    console.Present();
    listing.printItem(position);
  }
  return true;
}

bool PrintEveryRecord(Console& console, const KeyedRecordFile& records, std::span<char> record,
                      const Listing& listing) {
  Listing readFirst = listing;
  readFirst.printItem = [&](int position) {
    // Read by the entry's own record number: two records with one name are
    // both printed.
    records.ReadAtPosition(position, record);
    listing.printItem(position);
  };
  return PrintEach(console, records.RecordCount(), readFirst);
}

}  // namespace clubdex
