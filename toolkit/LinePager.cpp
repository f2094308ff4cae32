/*
 * Pages a list of lines, 15 to a screen, under a title and a heading, moving between pages on PgUp
 * and PgDn. P prints the heading and every line inside RunPrintout, with a rule of "=" above and
 * below the heading and a rule of "-" after the lines. PrintEach walks the lines and shows the
 * progress, and Esc between lines stops it. The pager reports "Printing stopped" only when the
 * printer worked but the printing did not finish.
 */
#include "LinePager.h"

#include <algorithm>

#include "HelpPanel.h"
#include "KeyTexts.h"
#include "Printout.h"
#include "RecordListing.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr int kFirstLineRow = 5;
constexpr int kLinesPerPage = 15;
constexpr int kColumn = 2;
constexpr std::size_t kWidth = 78;
constexpr int kPrintColumn = 2;

constexpr std::string_view kPageKeys[] = {
    "<P>            print every page",
    "<PgDn> <PgUp>  next / previous page",
    "<Esc>          back to the Main Menu",
};

int PageCount(const PagedLines& text) {
  // The page count rounds up and is never below 1. For example, 31 lines give (31 + 14) / 15 = 3
  // pages, and no lines give 1 page, which shows whenEmpty.
  return std::max(1, (static_cast<int>(text.lines.size()) + kLinesPerPage - 1) / kLinesPerPage);
}

void PutLine(Console& console, int row, std::string_view line) {
  console.LocateCursor(row, kColumn);
  // Cut explicitly: nothing may reach the frame.
  console.PutText(line.substr(0, kWidth), true);
}

void ShowPage(Console& console, const PagedLines& text, int page) {
  ClearWorkArea(console);
  ShowTitle(console, text.title);
  PutLine(console, 4, text.heading);
  const std::string number = "Page" + PlainForm(page) + " of" + PlainForm(PageCount(text));
  // A text of n characters starting at column 80 - n ends on column 79, just inside the frame's
  // right edge.
  console.LocateCursor(4, 80 - static_cast<int>(number.size()));
  console.PutText(number, true);
  if (text.lines.empty()) PutLine(console, kFirstLineRow, text.whenEmpty);
  // Page 2 covers indexes 15 to 29, and last is clamped to the number of lines on the final page.
  const std::size_t first = static_cast<std::size_t>(page - 1) * kLinesPerPage;
  const std::size_t last = std::min(text.lines.size(), first + kLinesPerPage);
  for (std::size_t at = first; at < last; ++at) {
    PutLine(console, kFirstLineRow + static_cast<int>(at - first), text.lines[at]);
  }
  CenterText(console, 21, "<P>rint");
  CenterText(console, 22, "<PgUp> for Previous page     <PgDn> for Next page");
  CenterText(console, 23, "Press <Esc> to return to the Main Menu");
}

void PrintRule(Printer& printer, char c) {
  printer.PrinterTab(kPrintColumn);
  printer.PrinterText(std::string(75, c), true);
}

// False when the user stopped it with Esc between two lines.
bool PrintLines(Console& console, Printer& printer, const PagedLines& text) {
  constexpr std::string_view kStopHint = "Press <Esc> to stop printing";
  ClearWorkArea(console);
  CenterText(console, 16, kStopHint);
  // The hint is presented before the first printer call, so it is visible while the printing runs.
  console.Present();
  PrintRule(printer, '=');
  printer.PrinterTab(kPrintColumn);
  printer.PrinterText(text.heading, true);
  PrintRule(printer, '=');
  const Listing listing{
      .stopHint = kStopHint,
      .progress = [](int line, int count) {
        return "Printing line" + PlainForm(line) + " of" + PlainForm(count);
      },
      .printing = [](int line) { return "Printing line" + PlainForm(line); },
      .printItem =
          [&](int line) {
            printer.PrinterTab(kPrintColumn);
            // PrintEach counts lines from 1, so line - 1 gives the vector index.
            printer.PrinterText(text.lines[static_cast<std::size_t>(line - 1)], true);
          },
  };
  const bool finished = PrintEach(console, static_cast<int>(text.lines.size()), listing);
  // The closing rule and FinishJob still run when PrintEach returns false, so a stopped printout
  // ends with its rule. A PrintingStopped exception skips them.
  PrintRule(printer, '-');
  printer.PrinterText("", true);
  console.Present();
  printer.FinishJob();
  return finished;
}

void Print(ProgramBasics& program, const PagedLines& text) {
  bool finished = false;
  const bool printerWorked = RunPrintout(program, [&] {
    // Catching PrintingStopped here leaves finished false, so the stop is reported the same way as
    // an Esc.
    try {
      finished = PrintLines(program.console, program.printer, text);
    } catch (const PrintingStopped&) {
    }
  });
  // When the printer failed, RunPrintout has already dealt with it, so "Printing stopped" is not
  // added on top.
  if (printerWorked && !finished) ShowMessage(program.console, "Printing stopped");
}

}  // namespace

void PageLines(ProgramBasics& program, const PagedLines& text) {
  Console& console = program.console;
  int page = 1;
  for (;;) {
    ShowPage(console, text, page);
    WaitKeyWithHelp(console, kPageKeys);
    const std::string& key = console.LastKey();
    if (key == kEscKey) return;
    if (key == kPgDnKey || key == kPgUpKey) {
      // On page 1, PgUp gives 0, which sounds the bell and keeps the page unchanged.
      const int turned = page + (key == kPgDnKey ? 1 : -1);
      if (turned < 1 || turned > PageCount(text)) {
        console.Beep();
      } else {
        page = turned;
      }
    } else if (key == "P") {
      Print(program, text);
    } else {
      // Any key other than those handled above, help keys aside, gets this reminder, and the same
      // page is drawn again.
      ShowMessage(console, "Press <P>, <PgUp>, <PgDn>, or <Esc>");
    }
  }
}

}  // namespace clubdex
