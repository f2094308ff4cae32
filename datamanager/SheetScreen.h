#pragma once

#include "DataManagerProgram.h"

namespace clubdex {

// Prints the game-day sheet after a confirmation screen, with the listings'
// progress; Esc between two players stops it.
void PrintSheetScreen(DataManagerState& state);

}  // namespace clubdex
