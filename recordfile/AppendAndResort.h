#pragma once

#include <span>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// Appends a record the user has just confirmed and re-sorts the index, with
// the message on row 23 and the block cursor while the sort runs.
void AppendAndResort(Console& console, KeyedRecordFile& records, std::span<const char> record);

}  // namespace clubdex
