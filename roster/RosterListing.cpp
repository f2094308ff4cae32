#include "RosterListing.h"

#include <string>

#include "KeyTexts.h"
#include "PlayerPrinting.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

constexpr const char* kStopHint = "Press <Esc> to stop printing";

bool ConfirmListing(Console& console) {
  return ShowEnterOrEscScreen(console, "L I S T  P L A Y E R S  A N D  P L A Y E R  D A T A ",
                              "Press <Enter> to print a list of all Records",
                              "Press <Esc> to return to Main Menu");
}

void PrintHeading(Printer& printer) {
  printer.PrinterTab(2);
  printer.PrinterText(std::string(75, '='), true);
  printer.PrinterTab(20);
  printer.PrinterText("PRINTING A LIST OF ALL PLAYERS AND DATA ", true);
  printer.PrinterTab(2);
  printer.PrinterText(std::string(75, '='), true);
}

// False when the user stopped the listing with Esc.
bool PrintAllPlayers(RosterState& state) {
  Console& console = state.console;
  KeyedRecordFile& records = state.records;
  const int end = records.RecordCount();
  for (int position = 1; position <= end; ++position) {
    records.ReadAtPosition(position, state.playerBuffer);
    CenterText(console, 10, "Printing Record number" + PlainForm(position) + " of" +
                                PlainForm(records.RecordCount()));
    CenterText(console, 16, kStopHint);
    if (console.ReadKey() == kEscKey) {
      CenterText(console, 16, "<Esc> pressed...Printing stopped");
      return false;
    }
    ClearRows(console, 21, 23, 1, 80);
    CenterText(console, 23, "Printing Record number" + PlainForm(position));
    // A slow printer may hold the block a long while: the user must see
    // which record it is before then.
    console.Present();
    PrintFieldBlock(state.printer, state.playerBuffer);
    state.printer.PrinterTab(2);
    state.printer.PrinterText(std::string(75, '-'), true);
    state.printer.PrinterText("", true);
  }
  return true;
}

}  // namespace

void PrintRosterList(RosterState& state) {
  if (!ConfirmListing(state.console)) return;
  ClearWorkArea(state.console);
  BlankPlayerRecord(state.playerBuffer);
  // The printer may hold the heading already (a FIFO nobody reads yet): the
  // prompt answered must be gone by then, and the way out shown.
  CenterText(state.console, 16, kStopHint);
  state.console.Present();
  PrintHeading(state.printer);
  PrintAllPlayers(state);
  CenterText(state.console, 23, "Press any key to continue...");
  // Shown before a print command is waited for, which may take long.
  state.console.Present();
  state.printer.FinishJob();
  WaitKey(state.console);
}

}  // namespace clubdex
