/*
 * Prints a player's record on the printer. The record goes under a heading set between two rules
 * of dashes. Each of the eleven fields follows with its printed label, and a shorter closing rule
 * and two blank lines end it.
 */
#include "PlayerPrinting.h"

#include <array>
#include <string>

namespace clubdex {

namespace {

// One label per field, in PlayerField order. Each is 28 wide, so with the tab to column 10 every
// field text starts at printer column 38.
constexpr std::array<std::string_view, kPlayerFieldCount> kPrintedLabels{
    "               Player Name: ", "            Street Address: ", "          City, State, Zip: ",
    "                Home Phone: ", " Player Age,Height, Weight: ", "            Emergency Name: ",
    "           Emergency Phone: ", "        Positions Can Play: ", "            Date Signed Up: ",
    "      Date Passed Physical: ", "     Physical Restrictions: ",
};

void PrintRule(Printer& printer, int column, int length, char c) {
  printer.PrinterTab(column);
  printer.PrinterText(std::string(length, c), true);
}

}  // namespace

void PrintFieldBlock(Printer& printer, const PlayerBuffer& record) {
  for (int field = 0; field < kPlayerFieldCount; ++field) {
    printer.PrinterTab(10);
    printer.PrinterText(kPrintedLabels[field], false);
    // FieldBytes rather than ReadField: each field prints at full width, blank padding included.
    printer.PrinterText(FieldBytes(record, static_cast<PlayerField>(field)), true);
  }
}

void PrintPlayerLines(Printer& printer, const PlayerBuffer& record) {
  PrintRule(printer, 2, 75, '-');
  printer.PrinterTab(2);
  printer.PrinterText("         |  PRINTING AN INDIVIDUAL PLAYER'S RECORD  |", true);
  PrintRule(printer, 2, 75, '-');
  PrintFieldBlock(printer, record);
  PrintRule(printer, 10, 65, '-');
  printer.PrinterText("", true);
  printer.PrinterText("", true);
}

}  // namespace clubdex
