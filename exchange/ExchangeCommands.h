#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "ExchangeFormat.h"
#include "FileIo.h"
#include "ImportedRecords.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// Each command takes the data file's lock as the screens do, and answers
// the program's exit status: 0 done, 1 refused or failed, with every reason
// on err.

// What an export writes of the data file, handed on as bytes to sink:
// records is the data file, open for reading under a shared hold and not
// yet indexed, or null in a folder that has none.
using ExportWriter = std::function<void(KeyedRecordFile* records, const std::function<void(std::string_view)>& sink)>;

// Writes what write makes of the data file to target as an export does
// (ExportTarget.h): the target checked first, the data file held for
// reading, the target replaced whole and read back, or left as it was.
int ExportThrough(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
                  const ExportWriter& write, std::ostream& err, FileIo& io = FileIo::System());

// Every record, in name order, as CSV to target (ExportTarget.h; "-" is
// standard output).
int ExportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
              std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

struct ExportOptions {
  // The UTF-8 byte order mark first: without it the most common office
  // program reads the text as its own code page and garbles every accent.
  bool byteOrderMark = false;
};

// The same, written as options tell.
int ExportCsvWith(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view target,
                  const ExportOptions& options, std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

// Adds the records of a CSV file, all or none.
int ImportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
              std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

// The same, read as options tell; an encoding iconv does not know gives 2.
int ImportCsvWith(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                  const CsvOptions& options, std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

// Adds back the players of lines in DELETED.DTA's format, all or none.
int RestoreDeleted(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                   std::ostream& out, std::ostream& err, FileIo& io = FileIo::System());

enum class Restore { Offered, NotOffered };

// The commands as command-line modes on the data file of the current folder.
std::vector<CommandLineMode> ExchangeModes(const ExchangeFormat& format, Restore restore);

}  // namespace clubdex
