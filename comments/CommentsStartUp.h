#pragma once

#include "CommentsProgram.h"

namespace clubdex {

// Welcome frame, indexing of the comments file, and the first key.
void ShowWelcomeAndIndex(CommentsState& state);

}  // namespace clubdex
