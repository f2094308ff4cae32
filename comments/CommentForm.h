#pragma once

#include "CommentsProgram.h"

namespace clubdex {

// The make comments form: enters new comment records one after the other
// until Esc on its start screen. Each confirmed record is appended to the
// file and the index re-sorted; stored records are never changed.
void MakeComments(CommentsState& state);

}  // namespace clubdex
