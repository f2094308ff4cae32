#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "Failure.h"
#include "ImportedRecords.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// The file an import reads: its name as problems give it, how its records
// are read, and what hands its bytes to that reader (false when the file
// could not be read, said on standard error).
struct ExchangeSource {
  std::string label;
  std::function<std::unique_ptr<ExchangeReader>(const ExchangeFormat&, std::string_view, RecordSink,
                                                std::vector<ExchangeProblem>&)>
      reader;
  std::function<bool(ExchangeReader&)> read;
};

// Adds the records read from source to the data file, all at once, or, if
// any problem was found there or they would not all fit, lists every
// problem on err and writes nothing. A record whose name the data file
// holds is a problem, left out or merged into the stored one, as existing
// says; each field an update changes is listed on err. The records stream
// through: the new file is written as they come (ImportWorkPathFor) and
// renamed over the old one at the end. On success says "<done> N
// <records>" on out, and how many were already there.
int AppendToDataFile(const ExchangeFormat& format, const std::filesystem::path& directory, ExchangeSource source,
                     std::string_view done, ExistingRecords existing, std::ostream& out, std::ostream& err,
                     FileIo& io = FileIo::System());

// Lists lines on err in the order of the file's lines they are about.
void SayInLineOrder(std::vector<ExchangeProblem>& lines, std::ostream& err);

// Takes the data file's lock, puts right what a cut-short import or purge
// left, opens the data file if it is there (exists) and checks it may be
// used, as the screen programs do at start; says on err why not (in use, not
// a regular file, other hard links) and returns false then.
bool HoldDataFile(KeyedRecordFile& records, const ExchangeFormat& format, bool& exists, std::ostream& err);

// For a command that only reads the data file: a shared hold, and the file
// opened for reading as it is. It needs neither the right to write the file
// nor to be its only reader, and a second name does it no harm. Says on err
// why not and returns false then.
bool HoldDataFileForReading(KeyedRecordFile& records, const ExchangeFormat& format, std::ostream& err);

// The line on err when another program holds the data file.
void SayInUse(const ExchangeFormat& format, std::ostream& err);

// The line on err for a failure of a file operation: the file, the failure's
// message and the system's reason.
void SayFailure(const Failure& failure, std::string_view fallbackSubject, std::ostream& err);

}  // namespace clubdex
