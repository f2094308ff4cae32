#pragma once

#include "RosterProgram.h"
#include "SuiteShell.h"

namespace clubdex {

// The roster program's main menu: its texts and what each entry does.
MenuDefinition RosterMenu(RosterState& state);

}  // namespace clubdex
