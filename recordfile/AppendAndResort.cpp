/*
 * Appends the record, then blanks row 23 and centres the re-sorting message there, with the cursor
 * parked at column 63 in block shape.
 */
#include "AppendAndResort.h"

#include <string>

#include "ScreenRoutines.h"

namespace clubdex {

void AppendAndResort(Console& console, KeyedRecordFile& records, std::span<const char> record) {
  records.Append(record);
  console.LocateCursor(23, 1);
  console.PutText(std::string(80, ' '), true);
  CenterText(console, 23, "Adding the record and re-sorting the index...");
  console.LocateCursor(23, 63);
  console.SetCursorShape(true, 0, 13);
  // Presented before SortIndex so the message shows while the sort runs; the cursor then goes back
  // to its 11 to 13 shape.
  console.Present();
  records.SortIndex();
  console.SetCursorShape(true, 11, 13);
}

}  // namespace clubdex
