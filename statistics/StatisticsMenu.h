#pragma once

#include "StatisticsProgram.h"
#include "SuiteShell.h"

namespace clubdex {

// The statistics program's main menu: its texts and what each entry does.
MenuDefinition StatisticsMenu(StatisticsState& state);

}  // namespace clubdex
