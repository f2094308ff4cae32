#include "Printout.h"

#include "FailureReport.h"
#include "ScreenRoutines.h"

namespace clubdex {

bool RunPrintout(ProgramBasics& state, const std::function<void()>& printout) {
  try {
    printout();
    return true;
  } catch (const PrinterFailure& failure) {
    state.printer.AbandonJob();
    // Kept before the message waits: a signal that ends the program there
    // still leaves the line.
    state.console.Backend().AddExitNote(FailureNote(state.programName, failure));
    ShowMessage(state.console, FailureMessage(failure.Code()));
    return false;
  }
}

}  // namespace clubdex
