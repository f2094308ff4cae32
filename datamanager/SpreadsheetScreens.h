#pragma once

#include "DataManagerProgram.h"
#include "SuiteShell.h"

namespace clubdex {

// The spreadsheet files menu: exports of the roster and the comments,
// imports into either, and the restore of purged players, each through the
// command-line modes' own exchange code and shown as they report.
MenuDefinition SpreadsheetMenu(DataManagerState& state);

}  // namespace clubdex
