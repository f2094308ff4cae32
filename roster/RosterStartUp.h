#pragma once

#include "RosterProgram.h"

namespace clubdex {

// Welcome frame, indexing of the player file, and the first key.
void ShowWelcomeAndIndex(RosterState& state);

}  // namespace clubdex
