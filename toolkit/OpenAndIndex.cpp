/*
 * Opens the data file for a program, either to read only (OpenToRead) or to index it
 * (OpenAndIndex), always taking its lock before opening it. A lock held elsewhere ends the program
 * through EndAsFileInUse, and a fitness verdict other than Usable ends it through RefuseDataFile;
 * both show a message, wait for a key and throw ProgramRefused.
 */
#include "OpenAndIndex.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "Failure.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// Where the data file really is, for the line on standard error.
std::string RealName(const KeyedRecordFile& records) { return ShownPath(records.RealPath()); }

// Another program has the data file: say so, wait for a key and end without
// touching it.
[[noreturn]] void EndAsFileInUse(Console& console, const KeyedRecordFile& records) {
  const RecordFileParams& params = records.Params();
  CenterText(console, 18, params.dataFileName + " is in use by another program");
  CenterText(console, 23, "Press any key to continue...");
  console.SetCursorShape(false);
  while (console.ReadKey().empty()) console.WaitForKey();
  throw ProgramRefused(params.fileName + " is in use by another program: " + RealName(records));
}

// A data file the program must not use: a framed message naming it, a key,
// and the end without touching it.
[[noreturn]] void RefuseDataFile(Console& console, const KeyedRecordFile& records,
                                 const DataFileFitness& fitness) {
  const std::string& name = records.Params().fileName;
  std::string message = fitness.verdict == DataFileFitness::Verdict::NotRegularFile
                            ? name + " is not a regular file and cannot be used"
                            : name + " has other hard links and cannot be used";
  ShowMessage(console, message);
  throw ProgramRefused(message + ": " + RealName(records) + ": " + fitness.what);
}

void RefuseUnlessUsable(Console& console, const KeyedRecordFile& records, const DataFileFitness& fitness) {
  if (fitness.verdict != DataFileFitness::Verdict::Usable) RefuseDataFile(console, records, fitness);
}

}  // namespace

bool OpenToRead(Console& console, KeyedRecordFile& records) {
  std::error_code error;
  // The error_code form does not throw; when the check itself fails, exists reports false and the
  // file is treated as missing.
  if (!std::filesystem::exists(records.Directory() / records.Params().fileName, error)) return false;
  if (!records.LockForReading()) EndAsFileInUse(console, records);
  RefuseUnlessUsable(console, records, records.OpenForReading());
  return true;
}

void OpenAndIndex(Console& console, KeyedRecordFile& records, std::span<char> recordBuffer) {
  const RecordFileParams& params = records.Params();
  if (!records.Lock()) EndAsFileInUse(console, records);
  // Closing comes before recovery and opening, so both run on a file this program no longer holds
  // open.
  if (params.closeAllBeforeOpen) records.Close();
  records.RecoverInterruptedWrites();
  RefuseUnlessUsable(console, records, records.Open());
  // LoadIndex runs in both branches; only the message on row 18 differs.
  if (records.File().WholeRecords() == 0) {
    records.LoadIndex(recordBuffer);
    CenterText(console, 18, "There are no records in the " + params.dataFileName + " file");
  } else {
    CenterText(console, 18, "Sorting by Key Name and building the index...");
    console.LocateCursor(18, 63);
    console.SetCursorShape(true, 0, 13);
    console.Present();
    records.LoadIndex(recordBuffer);
    // Wipes 70 columns of row 18 so the sorting message does not show around the shorter count
    // line.
    console.LocateCursor(18, 6);
    console.PutText(std::string(70, ' '), true);
    console.LocateCursor(18, 12);
    console.PutText(records.RecordCount(), false);
    console.PutText("records in " + params.dataFileName + " have been sorted and indexed", true);
  }
  // Restores the cursor shape changed during loading.
  console.SetCursorShape(true, 11, 13);
}

}  // namespace clubdex
