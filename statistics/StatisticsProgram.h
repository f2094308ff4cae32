#pragma once

#include <array>
#include <optional>
#include <span>

#include "CalendarDate.h"
#include "CommandLine.h"
#include "ProgramState.h"
#include "StatisticsSection.h"
#include "StatisticsFiles.h"
#include "TeamStatistics.h"

namespace clubdex {

// The statistics program's state for one run: the team's files, their
// records as read at start, and each statistic once it has been asked for.
struct StatisticsState : ProgramBasics {
  StatisticsState(Console& console, const ProgramOptions& options);

  StatisticsFiles files;
  TeamRecords team;
  CalendarDate today;
  std::array<std::optional<StatisticsSection>, kStatisticsItemCount> sections;
};

// The statistic of a menu item, made the first time it is asked for: a start
// reads the files, and no more.
const StatisticsSection& StatisticFor(StatisticsState& state, StatisticsItem item);

// The day a clock reading falls on.
CalendarDate DayOf(const ClockReading& now);

// What --help and --version say of the statistics program, with its modes.
ProgramIdentity StatisticsIdentity(std::span<const CommandLineMode> modes);

// Runs the statistics program from its welcome screen to its end: the
// farewell, a hand-over, or the failure report. It ends through the
// terminal's Exit or Exec and does not return normally.
void RunStatisticsProgram(Console& console, const ProgramOptions& options);

}  // namespace clubdex
