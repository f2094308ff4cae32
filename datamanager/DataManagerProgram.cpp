/*
 * Sets up the data manager's state over the roster file and the menu parts its menus share. Its
 * run goes through the suite shell with the player buffer and the main menu.
 */
#include "DataManagerProgram.h"

#include "ClubdexVersion.h"
#include "DataManagerMenu.h"
#include "OpenAndIndex.h"
#include "ProgramShell.h"
#include "RosterProgram.h"
#include "ScreenRoutines.h"

namespace clubdex {

DataManagerState::DataManagerState(Console& console, const ProgramOptions& options)
    : ProgramState(console, options, "ClubdexD", RosterFileParams()) {}

void RunOnTheTeam(DataManagerState& state, const std::function<void()>& job) {
  // The hold is released first so that the job can take the team's files itself. The roster is
  // reopened and indexed only after the job returns; if the job throws, nothing is reopened here.
  state.records.Release();
  job();
  OpenAndIndex(state.console, state.records, state.playerBuffer);
  ClearRows(state.console, 18, 18, 2, 78);
}

MenuDefinition MenuOverTheRoster(DataManagerState& state) {
  MenuDefinition menu;
  menu.recordCount = [&state] { return state.records.RecordCount(); };
  // Only the count, its label and the version line are set here; the title, entries and help come
  // from the caller.
  menu.countedIn = state.records.Params().dataFileName + " file";
  menu.versionLine = "Clubdex team data manager version " CLUBDEX_SHORT_VERSION;
  return menu;
}

ProgramIdentity DataManagerIdentity(std::span<const CommandLineMode> modes) {
  return {"ClubdexD",
          "Clubdex team data manager: phone contacts, the game-day sheet, backups, spreadsheets.",
          CLUBDEX_VERSION, modes};
}

void RunDataManagerProgram(Console& console, const ProgramOptions& options) {
  DataManagerState state(console, options);
  RunSuiteProgram(state, state.playerBuffer, DataManagerMenu(state));
}

}  // namespace clubdex
