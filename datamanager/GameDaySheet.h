#pragma once

#include <string>

#include "PlayerRecord.h"
#include "Printer.h"
#include "Terminal.h"

namespace clubdex {

// The sheet a manager takes to a game: one line per player (name, home
// phone, emergency contact and phone, restrictions) within 79 columns,
// under a heading with the date and the page, a form feed ending each page
// of 60 lines.
class GameDaySheet {
 public:
  static constexpr int kPageLines = 60;

  GameDaySheet(Printer& printer, const ClockReading& today);

  void Player(const PlayerBuffer& record);
  // Ends the last page.
  void End();

 private:
  void Heading();

  Printer& printer_;
  std::string date_;
  int page_ = 0;
  int lineOnPage_ = 0;  // lines printed on the page so far
};

// A player's line of the sheet, its fields cut to their columns.
std::string SheetLine(const PlayerBuffer& record);

}  // namespace clubdex
