#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "Failure.h"
#include "ImportedRecords.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// Adds the records read from the file label to the data file, all at once
// (the data file is replaced by one holding the old records and the new),
// or, if any problem was found there or any record's name is already in the
// data file or they would not all fit, lists every problem on err and
// writes nothing. On success says "<done> N <records>" on out.
int AppendToDataFile(const ExchangeFormat& format, const std::filesystem::path& directory,
                     ImportedRecords imported, std::string_view label, std::string_view done,
                     std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

// Takes the data file's lock, puts right what a cut-short import or purge
// left, and checks the file may be used, as the screen programs do at start; says on err why not (in use, not a regular file,
// other hard links) and returns false then.
bool HoldDataFile(KeyedRecordFile& records, const ExchangeFormat& format, std::ostream& err);

// The line on err for a failure of a file operation: the file, the failure's
// message and the system's reason.
void SayFailure(const Failure& failure, std::string_view fallbackSubject, std::ostream& err);

}  // namespace clubdex
