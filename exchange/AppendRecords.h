#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "ImportedRecords.h"

namespace clubdex {

// Appends the records read from the file label to the data file in one
// synced write, or, if any problem was found there or any record's name is
// already in the data file or they would not all fit, lists every problem
// on err and writes nothing. On success says "<done> N <records>" on out.
int AppendToDataFile(const ExchangeFormat& format, const std::filesystem::path& directory,
                     ImportedRecords imported, std::string_view label, std::string_view done,
                     std::ostream& out, std::ostream& err);

// The line on err when a screen program or another command holds the data
// file.
void SayInUse(const ExchangeFormat& format, std::ostream& err);

}  // namespace clubdex
