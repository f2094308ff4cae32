#include "DataManagerProgram.h"

#include "ClubdexVersion.h"
#include "DataManagerMenu.h"
#include "OpenAndIndex.h"
#include "ProgramShell.h"
#include "RosterProgram.h"
#include "ScreenRoutines.h"

namespace clubdex {

DataManagerState::DataManagerState(Console& console, const ProgramOptions& options)
    : ProgramState(console, options, RosterFileParams()) {}

void RunOnTheTeam(DataManagerState& state, const std::function<void()>& job) {
  state.records.Release();
  job();
  OpenAndIndex(state.console, state.records, state.playerBuffer);
  ClearRows(state.console, 18, 18, 2, 78);
}

ProgramIdentity DataManagerIdentity(std::span<const CommandLineMode> modes) {
  return {"ClubdexD",
          "Clubdex team data manager: phone contacts, the game-day sheet, backups, spreadsheets.",
          CLUBDEX_VERSION, modes};
}

void RunDataManagerProgram(Console& console, const ProgramOptions& options) {
  DataManagerState state(console, options);
  RunSuiteProgram(state, "ClubdexD", state.playerBuffer, DataManagerMenu(state));
}

}  // namespace clubdex
