#pragma once

#include <span>
#include <vector>

#include "CalendarDate.h"
#include "CommandLine.h"
#include "ProgramState.h"
#include "StatisticsSection.h"
#include "StatisticsFiles.h"

namespace clubdex {

// The statistics program's state for one run: the team's files, and the
// statistics made from them at start.
struct StatisticsState : ProgramBasics {
  StatisticsState(Console& console, const ProgramOptions& options);

  StatisticsFiles files;
  int playerCount = 0;
  std::vector<StatisticsSection> sections;
};

// The day a clock reading falls on.
CalendarDate DayOf(const ClockReading& now);

// What --help and --version say of the statistics program, with its modes.
ProgramIdentity StatisticsIdentity(std::span<const CommandLineMode> modes);

// Runs the statistics program from its welcome screen to its end: the
// farewell, a hand-over, or the failure report. It ends through the
// terminal's Exit or Exec and does not return normally.
void RunStatisticsProgram(Console& console, const ProgramOptions& options);

}  // namespace clubdex
