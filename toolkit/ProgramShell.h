#pragma once

#include <span>
#include <string_view>

#include "ProgramState.h"
#include "SuiteShell.h"

namespace clubdex {

// Runs a program from its welcome screen to its end: the welcome frame while
// its data file is indexed into recordBuffer's record, the first key, then
// its menu until the farewell, a hand-over or the failure report. It ends
// through the terminal's Exit or Exec and does not return normally.
void RunSuiteProgram(ProgramState& state, std::span<char> recordBuffer, const MenuDefinition& menu);

}  // namespace clubdex
