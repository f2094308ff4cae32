#pragma once

#include <array>
#include <span>
#include <string>

#include "CommandLine.h"
#include "PlayerRecord.h"
#include "ProgramState.h"

namespace clubdex {

// Parameters of the roster program's data file.
RecordFileParams RosterFileParams();

// The roster program's state for one run.
struct RosterState : ProgramState {
  RosterState(Console& console, const ProgramOptions& options);

  PlayerBuffer playerBuffer{};
  // The text last returned by the editor for each field of the player form,
  // kept for the whole run as start texts.
  std::array<std::string, kPlayerFieldCount> lastEntered;
};

// What --help and --version say of the roster program, with its modes.
ProgramIdentity RosterIdentity(std::span<const CommandLineMode> modes);

// Runs the roster program from its welcome screen to its end: the farewell,
// a hand-over, or the failure report. It ends through the terminal's Exit or
// Exec and does not return normally.
void RunRosterProgram(Console& console, const ProgramOptions& options);

}  // namespace clubdex
