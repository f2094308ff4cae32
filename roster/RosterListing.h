#pragma once

#include "RosterProgram.h"

namespace clubdex {

// Prints every player in name order after a confirmation screen; Esc between
// two players stops it.
void PrintRosterList(RosterState& state);

}  // namespace clubdex
