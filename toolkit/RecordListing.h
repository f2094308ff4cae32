#pragma once

#include <functional>
#include <span>
#include <string>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// What a listing of every record shows and prints for each one.
struct RecordListing {
  std::string_view stopHint;                                     // row 16
  std::function<std::string(int position, int count)> progress;  // row 10
  std::function<std::string(int position)> printing;             // row 23
  // Prints the record at position, read into the buffer.
  std::function<void(int position)> printRecord;
};

// Reads every record in name order into record and prints it, with the
// progress on the screen. An Esc typed before a record stops the listing
// there: false.
bool PrintEveryRecord(Console& console, const KeyedRecordFile& records, std::span<char> record,
                      const RecordListing& listing);

}  // namespace clubdex
