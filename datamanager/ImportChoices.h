#pragma once

#include "Console.h"
#include "ImportedRecords.h"

namespace clubdex {

// The choices an import offers beyond the file (CsvOptions): the separator,
// the encoding, what to do with unknown columns and with letters the IBM PC
// set lacks. S, E, U and L step through them; true for Enter, false for
// Esc.
bool ChooseImportOptions(Console& console, std::string_view title, std::string_view file, CsvOptions& options);

}  // namespace clubdex
