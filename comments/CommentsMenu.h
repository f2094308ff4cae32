#pragma once

#include "CommentsProgram.h"
#include "SuiteShell.h"

namespace clubdex {

// The comments program's main menu: its texts and what each entry does.
MenuDefinition CommentsMenu(CommentsState& state);

}  // namespace clubdex
