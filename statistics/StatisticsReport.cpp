#include "StatisticsReport.h"

#include <optional>
#include <string>

#include "AppendRecords.h"
#include "Cp437.h"
#include "Failure.h"
#include "StatisticsProgram.h"
#include "SystemClock.h"
#include "TeamFiles.h"
#include "TeamStatistics.h"

namespace clubdex {

namespace {

constexpr std::string_view kLinePrefix = "ClubdexS: ";

// Why the file may not be read now, or nothing: it is held and opened as an
// export holds and opens it.
std::optional<std::string> RefusalToRead(KeyedRecordFile& records) {
  const std::string& name = records.Params().fileName;
  if (!records.LockForReading()) return name + " is in use by another program";
  const DataFileFitness fitness = records.OpenForReading();
  if (fitness.verdict == DataFileFitness::Verdict::NotRegularFile) {
    return name + " is not a regular file and cannot be used: " + fitness.what;
  }
  return std::nullopt;
}

}  // namespace

void WriteReport(const std::vector<StatisticsSection>& sections, std::ostream& out) {
  for (const StatisticsSection& section : sections) {
    out << Cp437BytesToUtf8(section.heading) << '\n';
    for (const std::string& line : section.lines) out << Cp437BytesToUtf8(line) << '\n';
    out << '\n';
  }
}

int ReportStatistics(const std::filesystem::path& directory, const CalendarDate& today, std::ostream& out,
                     std::ostream& err, FileIo& io) {
  try {
    TeamFiles files(directory, io);
    KeyedRecordFile* present[2] = {nullptr, nullptr};
    KeyedRecordFile* both[2] = {&files.roster, &files.comments};
    for (int file = 0; file < 2; ++file) {
      if (!IsPresent(*both[file])) continue;
      if (std::optional<std::string> refusal = RefusalToRead(*both[file])) {
        err << kLinePrefix << *refusal << '\n';
        return 1;
      }
      present[file] = both[file];
    }
    const TeamRecords team = ReadTeam(present[0], present[1]);
    files.Release();
    WriteReport(TeamStatistics(team, today), out);
  } catch (const Failure& failure) {
    err << kLinePrefix;
    SayFailure(failure, directory.string(), err);
    return 1;
  }
  if (!out.flush()) {
    err << kLinePrefix << "standard output: " << FailureMessage(FailureCode::DiskFull) << '\n';
    return 1;
  }
  return 0;
}

CommandLineMode ReportMode() {
  return {.option = "--report",
          .description = "the statistics as text on standard output",
          .run = [](std::string_view, const GivenOptions&, std::ostream& out, std::ostream& err) {
            return ReportStatistics(".", DayOf(ReadSystemClock()), out, err);
          },
          .takesFile = false};
}

}  // namespace clubdex
