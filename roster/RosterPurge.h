#pragma once

#include "RosterProgram.h"

namespace clubdex {

// Rebuilds the player file without the players marked for deletion, whose
// records go as text lines to DELETED.DTA, and indexes the new file.
void PurgeMarkedRecords(RosterState& state);

}  // namespace clubdex
