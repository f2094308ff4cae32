// The game-day sheet: its printed bytes, exactly, and its pages.
#include "GameDaySheet.h"

#include <gtest/gtest.h>

#include <sstream>

#include "DataManagerSupport.h"
#include "PrinterPorts.h"
#include "RecordSupport.h"
#include "SheetCommand.h"
#include "SuiteFiles.h"

namespace clubdex {
namespace {

using testing::Cp437;
using testing::FullPlayer;
using testing::TempDir;
using testing::WriteFileBytes;

// The heading prints this reading's date as 12/13/26, so the expected bytes below hold only while
// the reading stays fixed.
const ClockReading kGameDay{2026, 12, 13, 9, 30, 0, 0};

// Writes the roster into a fresh folder, prints it to a captured port and returns the raw bytes; a
// zero result and exactly one finished job are checked on the way, with the error stream shown on
// failure.
std::string Sheet(const std::string& roster) {
  TempDir dir;
  WriteFileBytes(dir / kRosterDataFile, roster);
  CapturedPrinterPort port;
  Printer printer(port);
  std::ostringstream out, err;
  EXPECT_EQ(PrintSheet(dir.Path(), printer, kGameDay, out, err), 0) << err.str();
  EXPECT_EQ(port.FinishedJobs(), 1);
  return port.Bytes();
}

TEST(GameDaySheetTest, PrintsAHeadingAndOneLinePerPlayerInNameOrder) {
  const std::string roster =
      FullPlayer<11>({"NGUYEN, BAO", "9 Cedar Court", "", "217-555-0112", "", "Lan Nguyen", "217-555-0177", "", "", "",
                      "Asthma - inhaler"}) +
      FullPlayer<11>({Cp437(U"MÜLLER-LÜDENSCHEIDT, JOSÉ"), "", "", "217-555-0101", "",
                      Cp437(U"Margarethe Müller-Lüdenscheidt"), "217-555-0102", "", "", "", "No contact sports until March"}) +
      FullPlayer<1>({"ALVAREZ, MARIA"});
  // The roster holds the players out of order, so this expected text checks the name sort; every
  // line ends in CR LF and one form feed closes the single page.
  EXPECT_EQ(Sheet(roster),
            "GAME-DAY SHEET                                                12/13/26   Page 1\r\n"
            "PLAYER                 HOME PHONE   EMERGENCY      PHONE        RESTRICTIONS\r\n" +
                std::string(79, '-') + "\r\n" +
                "ALVAREZ, MARIA\r\n" +
                // Cut to their columns: 22, 14 and 15 characters.
                Cp437(U"MÜLLER-LÜDENSCHEIDT, J 217-555-0101 Margarethe Mül 217-555-0102 No contact spor") + "\r\n" +
                "NGUYEN, BAO            217-555-0112 Lan Nguyen     217-555-0177 Asthma - inhale\r\n"
                "\f");
}

TEST(GameDaySheetTest, AFormFeedEndsEveryPageOfSixtyLines) {
  struct Case {
    int players;
    int pages;
  };
  // Three heading lines leave 57 player lines on a sixty-line page: 57 players fill page one
  // exactly, 58 spill onto a second, 114 fill two and 115 need a third, while zero still prints
  // one page of headings.
  for (const Case& c : {Case{0, 1}, Case{57, 1}, Case{58, 2}, Case{114, 2}, Case{115, 3}}) {
    SCOPED_TRACE(c.players);
    std::string roster;
    for (int i = 0; i < c.players; ++i) roster += FullPlayer<1>({"PLAYER " + std::to_string(1000 + i)});
    const std::string bytes = Sheet(roster);
    std::vector<std::string> pages;
    // Bytes after the last form feed would be dropped here, which is why the sheet's last byte is
    // checked to be one.
    for (std::size_t start = 0, end; (end = bytes.find('\f', start)) != std::string::npos; start = end + 1) {
      pages.push_back(bytes.substr(start, end - start));
    }
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    EXPECT_EQ(bytes.back(), '\f');
    int printed = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
      SCOPED_TRACE(page + 1);
      const int lines = static_cast<int>(std::count(pages[page].begin(), pages[page].end(), '\n'));
      EXPECT_LE(lines, GameDaySheet::kPageLines);
      // Only the last page may be short.
      if (page + 1 < pages.size()) {
        EXPECT_EQ(lines, GameDaySheet::kPageLines);
      }
      EXPECT_TRUE(pages[page].starts_with("GAME-DAY SHEET")) << pages[page].substr(0, 40);
      EXPECT_NE(pages[page].find("Page " + std::to_string(page + 1) + "\r\n"), std::string::npos);
      // Takes off the heading, column line and rule, so the pages together must hold each player
      // once.
      printed += lines - 3;
    }
    EXPECT_EQ(printed, c.players);
  }
}

}  // namespace
}  // namespace clubdex
