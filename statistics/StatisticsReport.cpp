/*
 * Produces the statistics without a terminal. Each data file is held and opened for reading as
 * HeldToRead decides, both are read into TeamRecords and released, and the sections are written as
 * UTF-8 text. Refusals and failures go to the error stream with exit status 1.
 */
#include "StatisticsReport.h"

#include <optional>
#include <string>

#include "AppendRecords.h"
#include "Cp437.h"
#include "Failure.h"
#include "StatisticsProgram.h"
#include "SystemClock.h"
#include "StatisticsFiles.h"
#include "TeamStatistics.h"

namespace clubdex {

namespace {

// A data file held and opened as an export holds and opens it: the file, or
// none when it is missing; or why it may not be read now.
struct HeldFile {
  KeyedRecordFile* file = nullptr;
  std::optional<std::string> refusal;
};

// A missing file gives an empty HeldFile, which ReadTeam treats as having no records. A lock held
// by another program, or a file that is not regular, gives a refusal. Any other fitness verdict
// still lets the file be read.
HeldFile HeldToRead(KeyedRecordFile& records) {
  const std::string& name = records.Params().fileName;
  if (!IsPresent(records)) return {};
  if (!records.LockForReading()) return {nullptr, name + " is in use by another program"};
  const DataFileFitness fitness = records.OpenForReading();
  if (fitness.verdict == DataFileFitness::Verdict::NotRegularFile) {
    return {nullptr, name + " is not a regular file and cannot be used: " + fitness.what};
  }
  return {&records, std::nullopt};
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
    StatisticsFiles files(directory, io);
    const HeldFile roster = HeldToRead(files.roster);
    // The comments file is not held once the roster is refused, so at most one refusal is
    // reported.
    const HeldFile comments = roster.refusal ? HeldFile{} : HeldToRead(files.comments);
    for (const HeldFile* held : {&roster, &comments}) {
      if (held->refusal) {
        err << *held->refusal << '\n';
        return 1;
      }
    }
    const TeamRecords team = ReadTeam(roster.file, comments.file);
    files.Release();
    WriteReport(TeamStatistics(team, today), out);
  } catch (const Failure& failure) {
    SayFailure(failure, directory.string(), err);
    return 1;
  }
  // Errors writing the output show up only at the flush, after the files are released, and are
  // reported as a full disk.
  if (!out.flush()) {
    err << "standard output: " << FailureMessage(FailureCode::DiskFull) << '\n';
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
          .argument = ""};
}

}  // namespace clubdex
