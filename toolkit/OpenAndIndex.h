#pragma once

#include <span>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// Opens the data file, counts and indexes its records, and reports on row 18.
void OpenAndIndex(Console& console, KeyedRecordFile& records, std::span<char> recordBuffer);

}  // namespace clubdex
