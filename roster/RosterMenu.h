#pragma once

#include "RosterProgram.h"

namespace clubdex {

// The roster program's main menu; ends the program by a hand-over or the
// farewell.
[[noreturn]] void RunMainMenu(RosterState& state);

}  // namespace clubdex
