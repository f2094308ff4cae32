#include "RosterListing.h"

#include <string>

#include "PlayerPrinting.h"
#include "Printout.h"
#include "RecordListing.h"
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
  Printer& printer = state.printer;
  const Listing listing{
      .stopHint = kStopHint,
      .progress = [](int position, int count) {
        return "Printing Record number" + PlainForm(position) + " of" + PlainForm(count);
      },
      .printing = [](int position) { return "Printing Record number" + PlainForm(position); },
      .printItem =
          [&](int) {
            PrintFieldBlock(printer, state.playerBuffer);
            printer.PrinterTab(2);
            printer.PrinterText(std::string(75, '-'), true);
            printer.PrinterText("", true);
          },
  };
  return PrintEveryRecord(state.console, state.records, state.playerBuffer, listing);
}

// The heading, every player and the end, with the progress on the screen.
void PrintListing(RosterState& state) {
  ClearWorkArea(state.console);
  BlankPlayerRecord(state.playerBuffer);
  // The printer may hold the heading already (a FIFO nobody reads yet): the
  // prompt answered must be gone by then, and the way out shown.
  CenterText(state.console, 16, kStopHint);
  state.console.Present();
  PrintHeading(state.printer);
  if (!PrintAllPlayers(state)) CenterText(state.console, 16, "<Esc> pressed...Printing stopped");
  CenterText(state.console, 23, "Press any key to continue...");
  // Shown before a print command is waited for, which may take long.
  state.console.Present();
  state.printer.FinishJob();
  WaitKey(state.console);
}

}  // namespace

void PrintRosterList(RosterState& state) {
  if (!ConfirmListing(state.console)) return;
  RunPrintout(state, [&state] { PrintListing(state); });
}

}  // namespace clubdex
