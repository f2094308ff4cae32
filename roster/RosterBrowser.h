#pragma once

#include "RosterProgram.h"

namespace clubdex {

// Looks a player up by name (or starts at the first) and pages through the
// roster in name order, with edit, print, mark and unmark on the record shown
// and a find of a text in any field.
void ViewRoster(RosterState& state);

}  // namespace clubdex
