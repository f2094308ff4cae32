#include "OpenAndIndex.h"

#include <string>

#include "ScreenRoutines.h"

namespace clubdex {

void OpenAndIndex(Console& console, KeyedRecordFile& records, std::span<char> recordBuffer) {
  const RecordFileParams& params = records.Params();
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
    console.PutText(std::string(70, ' '), true);
    console.LocateCursor(18, 12);
    console.PutText(records.RecordCount(), false);
    console.PutText("records in " + params.dataFileName + " have been sorted and indexed", true);
  }
  console.SetCursorShape(true, 11, 13);
}

}  // namespace clubdex
