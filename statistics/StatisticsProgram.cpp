#include "StatisticsProgram.h"

#include "ClubdexVersion.h"
#include "OpenAndIndex.h"
#include "ProgramShell.h"
#include "ScreenRoutines.h"
#include "StatisticsMenu.h"
#include "TeamStatistics.h"

namespace clubdex {

namespace {

constexpr std::string_view kProgramName = "ClubdexS";

// The file, opened to be read, when it is there.
KeyedRecordFile* OpenedToRead(Console& console, KeyedRecordFile& records) {
  return OpenToRead(console, records) ? &records : nullptr;
}

// Reads both files under their holds and lets them go at once: the
// statistics are of the team as it was at start, and the other programs may
// have their files meanwhile.
void ReadTheTeam(StatisticsState& state) {
  Console& console = state.console;
  KeyedRecordFile* roster = OpenedToRead(console, state.files.roster);
  KeyedRecordFile* comments = OpenedToRead(console, state.files.comments);
  state.team = ReadTeam(roster, comments);
  state.files.Release();
  state.today = DayOf(console.Backend().Now());
  CenterText(console, 18, "Read " + Counted(state.team.players.size(), "player") + " and " +
                              Counted(state.team.comments.size(), "comment record"));
}

}  // namespace

StatisticsState::StatisticsState(Console& console, const ProgramOptions& options)
    : ProgramBasics(console, options, kProgramName),
      files(options.dataDirectory, options.fileIo != nullptr ? *options.fileIo : FileIo::System()) {}

const StatisticsSection& StatisticFor(StatisticsState& state, StatisticsItem item) {
  std::optional<StatisticsSection>& section = state.sections[item];
  if (!section) section = TeamStatistic(state.team, item, state.today);
  return *section;
}

CalendarDate DayOf(const ClockReading& now) { return {now.year, now.month, now.day}; }

ProgramIdentity StatisticsIdentity(std::span<const CommandLineMode> modes) {
  return {kProgramName, "Clubdex statistics: what the roster and the comments say of a team's players.",
          CLUBDEX_VERSION, modes};
}

void RunStatisticsProgram(Console& console, const ProgramOptions& options) {
  StatisticsState state(console, options);
  const ProgramFiles files{
      .open = [&state] { ReadTheTeam(state); },
      .close = [&state] { state.files.Release(); },
  };
  RunSuiteShell(state, files, StatisticsMenu(state));
}

}  // namespace clubdex
