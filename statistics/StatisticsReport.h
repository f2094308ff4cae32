#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "CalendarDate.h"
#include "CommandLine.h"
#include "FileIo.h"
#include "StatisticsSection.h"

namespace clubdex {

// The sections as plain text: each heading on a line, its lines under it and
// a blank line after it, code page 437 written as UTF-8.
void WriteReport(const std::vector<StatisticsSection>& sections, std::ostream& out);

// Reads the team's files in directory as the screens do, without a terminal,
// and writes the report of the statistics on the day today to out. Says on
// err, each line after "ClubdexS: ", why it cannot (a file in use, not a
// regular file, a failure), and answers the exit status: 0 or 1.
int ReportStatistics(const std::filesystem::path& directory, const CalendarDate& today, std::ostream& out,
                     std::ostream& err, FileIo& io = FileIo::System());

// --report, on the files of the current folder as of the system's date.
CommandLineMode ReportMode();

}  // namespace clubdex
