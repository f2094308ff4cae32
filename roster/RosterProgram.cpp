#include "RosterProgram.h"

#include "FailureReport.h"
#include "RosterMenu.h"
#include "RosterStartUp.h"

namespace clubdex {

RecordFileParams RosterFileParams() {
  return RecordFileParams{
      .fileName = "ClubdexM.Dat",
      .dataFileName = "ClubdexM.Dat",
      .recordLength = kPlayerRecordLength,
      .probeForm = ProbeForm::Trimmed,
      .closeAllBeforeOpen = false,
  };
}

RosterState::RosterState(Console& console, const RosterOptions& options)
    : console(console),
      records(options.dataDirectory, RosterFileParams()),
      programs(options.programDirectories) {}

void RunRosterProgram(Console& console, const RosterOptions& options) {
  RosterState state(console, options);
  RunWithFailureReport(
      console, "CLUBDEXM",
      [&] {
        ShowWelcomeAndIndex(state);
        RunMainMenu(state);
      },
      [&] { state.records.Close(); });
}

}  // namespace clubdex
