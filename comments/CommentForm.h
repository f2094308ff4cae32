#pragma once

#include "CommentsProgram.h"

namespace clubdex {

// The make comments form: enters comment records one after the other until
// Esc on its start screen. A new name's confirmed record is appended to the
// file and the index re-sorted; a name that has a record opens that record
// for editing, and it is written back in its own place.
void MakeComments(CommentsState& state);

// Edits the stored record at an index position on the form's entry screen,
// its date first. Returns the record's index position afterwards, which a
// new name moves; nothing is written unless the user confirms.
int EditComments(CommentsState& state, int position);

}  // namespace clubdex
