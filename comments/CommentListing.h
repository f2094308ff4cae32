#pragma once

#include "CommentsProgram.h"

namespace clubdex {

// Prints every comment record in name order under a heading, showing the
// progress; Esc between two records stops it for good.
void PrintCommentList(CommentsState& state);

}  // namespace clubdex
