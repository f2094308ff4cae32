/*
 * Wires the roster program together: its data-file parameters feed RosterState's base, its
 * identity feeds --help and --version, and RunRosterProgram builds the state and hands it, its
 * player buffer and the roster menu to the suite's runner.
 */
#include "RosterProgram.h"

#include "ClubdexVersion.h"
#include "ProgramShell.h"
#include "RosterMenu.h"
#include "SuiteFiles.h"

namespace clubdex {

// The file name and the data file name are both the roster data file, and the purge's backup,
// work, log and journal names come from the suite's file names.
RecordFileParams RosterFileParams() {
  return RecordFileParams{
      .fileName = kRosterDataFile,
      .dataFileName = kRosterDataFile,
      .recordLength = kPlayerRecordLength,
      .probeForm = ProbeForm::Trimmed,
      .closeAllBeforeOpen = false,
      .purgeBackupName = kPurgeBackupFile,
      .purgeWorkName = kPurgeWorkFile,
      .purgeLogName = kDeletedFile,
      .purgeJournalName = kPurgeJournalFile,
  };
}

RosterState::RosterState(Console& console, const ProgramOptions& options)
    : ProgramState(console, options, "ClubdexM", RosterFileParams()) {}

ProgramIdentity RosterIdentity(std::span<const CommandLineMode> modes) {
  return {"ClubdexM", "Clubdex roster: keeps the records of a sports team's players.", CLUBDEX_VERSION,
          modes};
}

void RunRosterProgram(Console& console, const ProgramOptions& options) {
  RosterState state(console, options);
  RunSuiteProgram(state, state.playerBuffer, RosterMenu(state));
}

}  // namespace clubdex
