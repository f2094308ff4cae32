#pragma once

#include "RosterProgram.h"

namespace clubdex {

enum class FormMode { Add, Edit };

// The add form: adds one player after another until Esc on the start screen.
void AddPlayers(RosterState& state);

// The edit form over the shown record, the index entry at position, its name
// too; returns after one save or cancel with the record's index position,
// which a save of a new name moves.
int EditPlayer(RosterState& state, int position);

}  // namespace clubdex
