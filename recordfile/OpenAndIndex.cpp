/*
 * Opens a keyed record file for the screen program and builds its index. It takes the file's lock
 * first and ends the program with a message if another program holds it. Then it opens the data
 * file and loads the index into the caller's buffer. Row 18 reports either that the file holds no
 * records or how many were sorted and indexed.
 */
#include "OpenAndIndex.h"

#include <string>

#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// Another program has the data file: say so, wait for a key and end without
// touching it.
[[noreturn]] void EndAsFileInUse(Console& console, const std::string& dataFileName) {
  CenterText(console, 18, dataFileName + " is in use by another program");
  CenterText(console, 23, "Press any key to continue...");
  console.SetCursorShape(false);
  while (console.ReadKey().empty()) console.WaitForKey();
  ExitThrough(console.Backend(), 1);
}

}  // namespace

void OpenAndIndex(Console& console, KeyedRecordFile& records, std::span<char> recordBuffer) {
  const RecordFileParams& params = records.Params();
  // The lock comes before any open: EndAsFileInUse never returns, so a file held elsewhere is
  // never opened or indexed here.
  if (!records.Lock()) EndAsFileInUse(console, params.dataFileName);
  if (params.closeAllBeforeOpen) records.Close();
  records.Open();
  if (records.File().WholeRecords() == 0) {
    records.LoadIndex(recordBuffer);
    CenterText(console, 18, "There are no records in the " + params.dataFileName + " file");
  } else {
    CenterText(console, 18, "Sorting by Key Name and building the index...");
    console.LocateCursor(18, 63);
    console.SetCursorShape(true, 0, 13);
    console.Present();
    records.LoadIndex(recordBuffer);
    console.LocateCursor(18, 6);
    // Blanks 70 columns from column 6 to wipe the sorting message before the count is written at
    // column 12.
    console.PutText(std::string(70, ' '), true);
    console.LocateCursor(18, 12);
    console.PutText(records.RecordCount(), false);
    console.PutText("records in " + params.dataFileName + " have been sorted and indexed", true);
  }
  console.SetCursorShape(true, 11, 13);
}

}  // namespace clubdex
