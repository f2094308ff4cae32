#pragma once

#include "CommentsProgram.h"

namespace clubdex {

// The comments program's menu; ends the program by a hand-over or the
// farewell.
[[noreturn]] void RunCommentsMenu(CommentsState& state);

}  // namespace clubdex
