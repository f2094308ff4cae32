#pragma once

#include <span>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// Opens the data file, counts and indexes its records, and reports on row 18.
void OpenAndIndex(Console& console, KeyedRecordFile& records, std::span<char> recordBuffer);

// Opens the data file to be read only, under the hold an export takes (other
// readers in, writers out), and refuses it as OpenAndIndex does; nothing is
// made or written. False when there is no data file.
bool OpenToRead(Console& console, KeyedRecordFile& records);

}  // namespace clubdex
