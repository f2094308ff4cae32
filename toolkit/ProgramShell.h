#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "ProgramState.h"
#include "SuiteShell.h"

namespace clubdex {

// What a program does with its files around the shell's screens.
struct ProgramFiles {
  // While the welcome frame shows, before the first key.
  std::function<void()> open;
  // Before a hand-over, the farewell or any other end.
  std::function<void()> close;
};

// Runs a program from its welcome screen to its end: the welcome frame while
// its files are opened, the first key, then its menu until the farewell, a
// hand-over or the failure report. It ends through the terminal's Exit or
// Exec and does not return normally.
void RunSuiteShell(ProgramBasics& basics, const ProgramFiles& files, const MenuDefinition& menu,
                   const std::function<void()>& onMenuDrawn = [] {});

// RunSuiteShell for a program that keeps one data file: it is indexed into
// recordBuffer's record while the welcome frame shows.
void RunSuiteProgram(ProgramState& state, std::span<char> recordBuffer, const MenuDefinition& menu);

}  // namespace clubdex
