#pragma once

#include <functional>

#include "ProgramState.h"

namespace clubdex {

// Runs a printout: a listing, or the record shown. A printer that fails
// ends only the printout: its framed message is shown, its line kept for
// standard error at the program's end, and the program goes back to the
// screen the printout came from. False when the printer failed.
bool RunPrintout(ProgramBasics& state, const std::function<void()>& printout);

}  // namespace clubdex
