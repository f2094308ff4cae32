#include "GameDaySheet.h"

#include <array>
#include <cstdio>

#include "BlankText.h"

namespace clubdex {

namespace {

struct SheetColumn {
  PlayerField field;
  int column;  // where it starts, from 1
  int width;   // what is printed of it: the longer fields are cut here
  std::string_view heading;
};

// 79 columns in all, so that a printer that moves down a line on its own
// after the 80th prints no empty line among them.
constexpr std::array<SheetColumn, 5> kColumns{{
    {kPlayerName, 1, 22, "PLAYER"},
    {kHomePhone, 24, 12, "HOME PHONE"},
    {kEmergencyName, 37, 14, "EMERGENCY"},
    {kEmergencyPhone, 52, 12, "PHONE"},
    {kPhysicalRestrictions, 65, 15, "RESTRICTIONS"},
}};
constexpr int kLineWidth = 79;
constexpr int kHeadingLines = 3;

std::string DateOf(const ClockReading& today) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", today.month % 100, today.day % 100, today.year % 100);
  return text;
}

// The texts at their columns, each cut to its width, trailing blanks
// dropped.
template <typename TextOf>
std::string Columns(TextOf textOf) {
  std::string line(kLineWidth, ' ');
  for (const SheetColumn& column : kColumns) {
    const std::string_view text = textOf(column).substr(0, static_cast<std::size_t>(column.width));
    line.replace(static_cast<std::size_t>(column.column - 1), text.size(), text);
  }
  return std::string(TrimTrailingBlanks(line));
}

}  // namespace

std::string SheetLine(const PlayerBuffer& record) {
  return Columns([&](const SheetColumn& column) { return FieldBytes(record, column.field); });
}

GameDaySheet::GameDaySheet(Printer& printer, const ClockReading& today) : printer_(printer), date_(DateOf(today)) {}

void GameDaySheet::Heading() {
  ++page_;
  const std::string title = "GAME-DAY SHEET";
  const std::string right = date_ + "   Page " + std::to_string(page_);
  printer_.PrinterText(title + std::string(kLineWidth - title.size() - right.size(), ' ') + right, true);
  printer_.PrinterText(Columns([](const SheetColumn& column) { return column.heading; }), true);
  printer_.PrinterText(std::string(kLineWidth, '-'), true);
  lineOnPage_ = kHeadingLines;
}

void GameDaySheet::Player(const PlayerBuffer& record) {
  if (lineOnPage_ == kPageLines) {
    printer_.FormFeed();
    lineOnPage_ = 0;
  }
  if (lineOnPage_ == 0) Heading();
  printer_.PrinterText(SheetLine(record), true);
  ++lineOnPage_;
}

void GameDaySheet::End() {
  if (lineOnPage_ == 0) Heading();
  printer_.FormFeed();
  lineOnPage_ = 0;
}

}  // namespace clubdex
