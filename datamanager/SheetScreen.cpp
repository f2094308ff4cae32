/*
 * The interactive counterpart of the sheet command. After an Enter-or-Esc screen, it prints every
 * player through PrintEveryRecord inside RunPrintout, with progress texts from a Listing.
 */
#include "SheetScreen.h"

#include "GameDaySheet.h"
#include "Printout.h"
#include "RecordListing.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

constexpr const char* kStopHint = "Press <Esc> to stop printing";

// False when the user stopped the sheet with Esc.
bool PrintEveryPlayer(DataManagerState& state, GameDaySheet& sheet) {
  const Listing listing{
      .stopHint = kStopHint,
      .progress = [](int position, int count) {
        return "Printing player" + PlainForm(position) + " of" + PlainForm(count);
      },
      .printing = [](int position) { return "Printing player" + PlainForm(position); },
      .printItem = [&](int) { sheet.Player(state.playerBuffer); },
  };
  return PrintEveryRecord(state.console, state.records, state.playerBuffer, listing);
}

}  // namespace

void PrintSheetScreen(DataManagerState& state) {
  if (!ShowEnterOrEscScreen(state.console, "G A M E - D A Y   S H E E T",
                            "Press <Enter> to print the game-day sheet",
                            "Press <Esc> to return to Main Menu")) {
    return;
  }
  ClearWorkArea(state.console);
  CenterText(state.console, 16, kStopHint);
  state.console.Present();
  const bool printerWorked = RunPrintout(state, [&state] {
    GameDaySheet sheet(state.printer, state.console.Backend().Now());
    // Only a complete run ends the sheet. A stopped run skips End but still finishes the printer
    // job.
    if (PrintEveryPlayer(state, sheet)) {
      sheet.End();
    } else {
      CenterText(state.console, 16, "<Esc> pressed...Printing stopped");
    }
    CenterText(state.console, 23, "Press any key to continue...");
    state.console.Present();
    state.printer.FinishJob();
  });
  // The key wait comes only when RunPrintout answers true, after the "Press any key" prompt has
  // been drawn inside the printout.
  if (printerWorked) WaitKey(state.console);
}

}  // namespace clubdex
