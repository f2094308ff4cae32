#include "CommentListing.h"

#include <string>

#include "Printout.h"
#include "RecordListing.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

constexpr int kListColumn = 2;
constexpr const char* kStopHint = " Press ESC to stop printing ";

bool ConfirmListing(Console& console) {
  return ShowEnterOrEscScreen(console, "L I S T  A L L  M A N A G E R  C O M M E N T S ",
                              "Press <ENTER> to print a list of all manager comments ",
                              "Press <ESC> to return to main menu ");
}

void PrintListLine(Printer& printer, std::string_view text) {
  printer.PrinterTab(kListColumn);
  printer.PrinterText(text, true);
}

void PrintHeading(Printer& printer) {
  PrintListLine(printer, std::string(75, '='));
  PrintListLine(printer, " Printing a list of all of the manager comments ");
  PrintListLine(printer, std::string(75, '='));
}

// The record's 20-line block.
void PrintBlock(Printer& printer, const CommentBuffer& record, int position) {
  PrintListLine(printer, std::string(75, '='));
  PrintListLine(printer, "Record Number: " + PlainForm(position));
  PrintCommentFields(printer, record, kListColumn);
  PrintListLine(printer, std::string(75, '-'));
  printer.PrinterText("", true);
  printer.PrinterText("", true);
}

// False when the user stopped the listing with Esc.
bool PrintAllRecords(CommentsState& state) {
  const Listing listing{
      .stopHint = kStopHint,
      .progress = [](int position, int count) {
        return "Printing Record Number " + PlainForm(position) + " of " + PlainForm(count);
      },
      .printing = [](int position) { return "Printing record number " + PlainForm(position); },
      .printItem = [&state](int position) { PrintBlock(state.printer, state.commentBuffer, position); },
  };
  return PrintEveryRecord(state.console, state.records, state.commentBuffer, listing);
}

// The heading, every record and the end, with the progress on the screen.
void PrintListing(CommentsState& state) {
  Console& console = state.console;
  ClearWorkArea(console);
  BlankCommentRecord(state.commentBuffer, state.texts);
  // The printer may hold the heading already (a FIFO nobody reads yet): the
  // prompt answered must be gone by then, and the way out shown.
  CenterText(console, 16, kStopHint);
  console.Present();
  PrintHeading(state.printer);
  if (PrintAllRecords(state)) {
    console.Present();
    state.printer.FinishJob();
    // An Esc typed during the last block, or while the print command ended,
    // came too late to stop anything; it must not quit the program at the
    // menu.
    console.ReadKey();
    return;
  }
  CenterText(console, 16, " Escape pressed.....Printing stopped ");
  CenterText(console, 23, " Press any key to continue printing ");
  // Shown before a print command is waited for, which may take long.
  console.Present();
  state.printer.FinishJob();
  WaitKey(console);
}

}  // namespace

void PrintCommentList(CommentsState& state) {
  if (!ConfirmListing(state.console)) return;
  RunPrintout(state, [&state] { PrintListing(state); });
}

}  // namespace clubdex
