#pragma once

#include "RosterProgram.h"

namespace clubdex {

enum class FormMode { Add, Edit };

// The add and edit form. Add: adds one player after another until Esc on
// the start screen. Edit: edits the shown record (the index entry at the
// found position) in place, and returns after one save or cancel.
void AddEditPlayer(RosterState& state, FormMode mode);

}  // namespace clubdex
