#pragma once

#include "CommentsProgram.h"

namespace clubdex {

// Looks a player's comments up by name (or starts at the first record) and
// pages through them in name order: edits, prints or finds a text from the
// record shown.
void ViewComments(CommentsState& state);

// The record at position, in the buffer, on the printer as 15 lines, with a
// progress message on row 23.
void PrintCommentRecord(CommentsState& state, int position);

}  // namespace clubdex
