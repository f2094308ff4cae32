#pragma once

#include "RosterProgram.h"

namespace clubdex {

enum class FormMode { Add, Edit };

// The add and edit form. Add: adds one player after another until Esc on
// the start screen. Edit: edits the shown record (the index entry at the
// found position), its name too, and returns after one save or cancel. A
// save writes the record in its own place and makes its index position,
// which a new name moves, the current and the found one.
void AddEditPlayer(RosterState& state, FormMode mode);

}  // namespace clubdex
