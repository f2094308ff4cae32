#pragma once

#include "DataManagerProgram.h"
#include "SuiteShell.h"

namespace clubdex {

// The data manager's main menu: its texts and what each entry does.
MenuDefinition DataManagerMenu(DataManagerState& state);

}  // namespace clubdex
