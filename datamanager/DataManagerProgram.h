#pragma once

#include <functional>
#include <span>

#include "CommandLine.h"
#include "PlayerRecord.h"
#include "ProgramState.h"
#include "SuiteShell.h"

namespace clubdex {

// The data manager's state for one run: it indexes the roster at its start,
// as the roster program does, and holds it while its menu shows.
struct DataManagerState : ProgramState {
  DataManagerState(Console& console, const ProgramOptions& options);

  PlayerBuffer playerBuffer{};
};

// Runs a job that takes the team's files itself, as the command-line modes
// do: the program's own hold on the roster is given up meanwhile, then taken
// again and the roster indexed anew, whatever the job did to it.
void RunOnTheTeam(DataManagerState& state, const std::function<void()>& job);

// What the data manager's menus have in common: the roster's count on row
// 4 and the credit line; the caller adds the rest.
MenuDefinition MenuOverTheRoster(DataManagerState& state);

// What --help and --version say of the data manager, with its modes.
ProgramIdentity DataManagerIdentity(std::span<const CommandLineMode> modes);

// Runs the data manager from its welcome screen to its end: the farewell, a
// hand-over, or the failure report. It ends through the terminal's Exit or
// Exec and does not return normally.
void RunDataManagerProgram(Console& console, const ProgramOptions& options);

}  // namespace clubdex
