#pragma once

#include <span>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// Appends a record the user has just confirmed and re-sorts the index, with
// the message on row 23 and the block cursor while the sort runs.
void AppendAndResort(Console& console, KeyedRecordFile& records, std::span<const char> record);

// Writes a record the user has just confirmed over its own record number,
// so that no other record moves. A changed key is entered in the index,
// which is then re-sorted with the same message as after an append. Returns
// the record's index position afterwards.
int StoreInPlaceAndResort(Console& console, KeyedRecordFile& records, int recordNumber,
                          std::span<const char> record);

}  // namespace clubdex
