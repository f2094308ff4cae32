/*
 * Tests for the ScreenRoutines helpers run on a Console over a HeadlessTerminal. They cover
 * centring text, blanking spans, boxes and the triple frame, the title banner and titles, the work
 * area, key waits that upper-case keys and keep the clock drawn, framed messages, and pauses timed
 * on the clock. CodeAt reads the character byte at a 1-based row and column of the console's
 * screen.
 */
#include "ScreenRoutines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Cp437.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::RowSpan;
using testing::TrimmedRow;

class ScreenRoutinesTest : public ::testing::Test {
 protected:
  unsigned char CodeAt(int row, int column) const { return console.Screen().At(row, column).code; }

  HeadlessTerminal terminal;
  Console console{terminal};
};

// The first column is (80 - length) / 2 + 1 with integer division. For example, 27 gives 53/2 =
// 26, so column 27; 26 gives 27, so column 28; 1 gives 39, so column 40. The cursor ends at the
// start of the next row.
TEST_F(ScreenRoutinesTest, CenterTextUsesIntegerDivision) {
  struct Case {
    int length;
    int firstColumn;
  };
  for (const Case& c : {Case{40, 21}, Case{80, 1}, Case{27, 27}, Case{26, 28}, Case{1, 40}}) {
    SCOPED_TRACE(c.length);
    console.ClearScreen();
    CenterText(console, 12, std::string(c.length, 'x'));
    std::string row = console.Screen().RowText(12);
    EXPECT_EQ(row.find('x'), static_cast<std::size_t>(c.firstColumn - 1));
    EXPECT_EQ(row.rfind('x'), static_cast<std::size_t>(c.firstColumn + c.length - 2));
    EXPECT_EQ(console.CursorRow(), 13);
    EXPECT_EQ(console.CursorColumn(), 1);
  }
}

// For "mid", (80 - 3) / 2 = 38 cells are skipped, and only the three written cells change.
TEST_F(ScreenRoutinesTest, CenterTextLeavesRestOfRowAlone) {
  console.LocateCursor(12, 1);
  console.PutText(std::string(80, '#'), false);
  CenterText(console, 12, "mid");
  EXPECT_EQ(console.Screen().RowText(12), std::string(38, '#') + "mid" + std::string(39, '#'));
}

// The first call's first row is after its last row, so nothing is blanked. In the second call, the
// columns start at 2 and span 78 cells (columns 2 to 79) on rows 4 and 5, leaving a '#' at each
// end.
TEST_F(ScreenRoutinesTest, ClearRowsBlanksGivenSpanOnly) {
  for (int row = 4; row <= 6; ++row) {
    console.LocateCursor(row, 1);
    console.PutText(std::string(80, '#'), false);
  }
  ClearRows(console, 5, 4, 1, 80);  // nothing at all
  EXPECT_EQ(TrimmedRow(console.Screen(), 4), std::string(80, '#'));
  ClearRows(console, 4, 5, 2, 78);
  EXPECT_EQ(console.Screen().RowText(5), "#" + std::string(78, ' ') + "#");
  EXPECT_EQ(TrimmedRow(console.Screen(), 6), std::string(80, '#'));
}

// For a box on rows 21 to 23 and columns 10 to 71, the corners and side walls sit on the edges,
// and the horizontal lines span columns 11 to 70 (60 cells). The inside and the cells just outside
// stay blank.
TEST_F(ScreenRoutinesTest, DrawBoxSingleLineCells) {
  DrawBox(console, LineStyle::Single, 21, 10, 23, 71);
  EXPECT_EQ(CodeAt(21, 10), 218);
  EXPECT_EQ(CodeAt(21, 71), 191);
  EXPECT_EQ(CodeAt(22, 10), 179);
  EXPECT_EQ(CodeAt(22, 71), 179);
  EXPECT_EQ(CodeAt(23, 10), 192);
  EXPECT_EQ(CodeAt(23, 71), 217);
  EXPECT_EQ(RowSpan(console.Screen(), 21, 11, 70), std::string(60, '\xC4'));
  EXPECT_EQ(RowSpan(console.Screen(), 23, 11, 70), std::string(60, '\xC4'));
  EXPECT_EQ(RowSpan(console.Screen(), 22, 11, 70), std::string(60, ' '));  // inside untouched
  EXPECT_EQ(CodeAt(21, 9), ' ');
  EXPECT_EQ(CodeAt(21, 72), ' ');
}

// With only two rows there is no room for side walls: just the top and bottom edges.
TEST_F(ScreenRoutinesTest, DrawBoxWithAdjacentRowsHasNoVerticals) {
  DrawBox(console, LineStyle::Double, 5, 5, 6, 8);
  EXPECT_EQ(RowSpan(console.Screen(), 5, 5, 8), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(RowSpan(console.Screen(), 6, 5, 8), "\xC8\xCD\xCD\xBC");
  EXPECT_EQ(TrimmedRow(console.Screen(), 7), "");
}

// The double box takes the given rectangle, a light-shade ring sits one cell outside it, and a
// full-block ring sits two cells outside (rows 8 to 16, columns 18 to 63). The interior stays
// blank.
TEST_F(ScreenRoutinesTest, DrawBoxStylesAndTripleFrame) {
  DrawTripleFrame(console, 10, 20, 14, 61);
  EXPECT_EQ(CodeAt(10, 20), 201);  // double box
  EXPECT_EQ(CodeAt(14, 61), 188);
  EXPECT_EQ(CodeAt(12, 20), 186);
  EXPECT_EQ(CodeAt(9, 19), 176);  // light shade around it
  EXPECT_EQ(CodeAt(15, 62), 176);
  EXPECT_EQ(RowSpan(console.Screen(), 9, 19, 62), std::string(44, '\xB0'));
  EXPECT_EQ(CodeAt(8, 18), 219);  // full block outside
  EXPECT_EQ(RowSpan(console.Screen(), 16, 18, 63), std::string(46, '\xDB'));
  EXPECT_EQ(CodeAt(12, 18), 219);
  EXPECT_EQ(RowSpan(console.Screen(), 12, 21, 60), std::string(40, ' '));
}

// Where a double-line glyph reaches: up, down, left, right.
std::string DoubleLineReach(char32_t glyph) {
  static const std::map<char32_t, std::string> kReach{
      {U'═', "LR"},  {U'║', "UD"},  {U'╔', "DR"},  {U'╗', "DL"},
      {U'╚', "UR"},  {U'╝', "UL"},  {U'╠', "UDR"}, {U'╣', "UDL"},
      {U'╦', "DLR"}, {U'╩', "ULR"}, {U'╬', "UDLR"},
  };
  auto found = kReach.find(glyph);
  return found != kReach.end() ? found->second : "no double line";
}

// Double lines frame rows 1 to 20; row 3 closes the header, whose row 2 has
// walls at columns 18 and 63 round the title panel, between the date panel
// (columns 2-17) and the time panel (64-79). Each line's glyph reaches just
// the lines beside it, so they join with no gap and no loose end, and every
// other cell is blank.
TEST_F(ScreenRoutinesTest, TitleBannerFramesItsPanelsInJoinedDoubleLines) {
  // The expected line cells are rows 1, 3 and 20, columns 1 and 80 within rows 1 to 20, and the
  // two dividers on row 2. Cells outside that range return false, so edges get no reach outward.
  // For example, 1,18 joins down to the divider as well as left and right, giving "DLR"; 3,18
  // gives "ULR".
  auto isLine = [](int row, int column) {
    if (row < 1 || row > 20 || column < 1 || column > kScreenColumns) return false;
    return row == 1 || row == 3 || row == 20 || column == 1 || column == kScreenColumns ||
           (row == 2 && (column == 18 || column == 63));
  };
  DrawTitleBanner(console);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const unsigned char code = CodeAt(row, column);
      if (!isLine(row, column)) {
        EXPECT_EQ(code, ' ') << row << "," << column;
        continue;
      }
      std::string reach;
      if (isLine(row - 1, column)) reach += 'U';
      if (isLine(row + 1, column)) reach += 'D';
      if (isLine(row, column - 1)) reach += 'L';
      if (isLine(row, column + 1)) reach += 'R';
      EXPECT_EQ(DoubleLineReach(Cp437ToUnicode(code)), reach) << row << "," << column;
    }
  }
}

// Every title of both programs, written over a panel full of an earlier
// title: only the new title is left, and the dividers and the date and time
// panels stay whole.
TEST_F(ScreenRoutinesTest, EveryTitleFitsBetweenTheDividers) {
  // Each case writes a 44-'X' title first, so the new title must blank the whole panel (columns 19
  // to 62). The expected row is c.column - 19 blanks, then the shown text, padded to 44. For
  // example, the menu title at column 27 gets 8 blanks before it and 9 after. Long titles appear
  // closed up or with their outer blanks dropped, as each case's shown text gives.
  struct Case {
    const char* title;
    int column;         // where the shown text starts
    const char* shown;  // the title as written
  };
  const Case cases[] = {
      {"  C L U B D E X   M E N U  ", 27, "  C L U B D E X   M E N U  "},
      {"     A D D  O R   E D I T  R E C O R D S   ", 19, "     A D D  O R   E D I T  R E C O R D S   "},
      {" E D I T   T E A M   R E C O R D S   ", 22, " E D I T   T E A M   R E C O R D S   "},
      {"    V I E W   T E A M   R O S T E R S   ", 21, "    V I E W   T E A M   R O S T E R S   "},
      {"  V I E W    P L A Y E R    R E C O R D S  ", 19, "  V I E W    P L A Y E R    R E C O R D S  "},
      {"L I S T  P L A Y E R S  A N D  P L A Y E R  D A T A ", 27, "LIST PLAYERS AND PLAYER DATA"},
      {"   D E L E T E  P L A Y E R   R E C O R D S   ", 21, "D E L E T E  P L A Y E R   R E C O R D S"},
      {"  M A N A G E R S  C O M M E N T S  M E N U  ", 20, "M A N A G E R S  C O M M E N T S  M E N U"},
      {"    A D D  O R  E D I T  R E C O R D S   ", 20, "    A D D  O R  E D I T  R E C O R D S   "},
      {"  V I E W   M A N A G E R  C O M M E N T S ", 19, "  V I E W   M A N A G E R  C O M M E N T S "},
      {"L I S T  A L L  M A N A G E R  C O M M E N T S ", 28, "LIST ALL MANAGER COMMENTS"},
  };
  DrawTitleBanner(console);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ShowTitle(console, std::string(44, 'X'));
    ShowTitle(console, c.title);
    std::string panel = std::string(c.column - 19, ' ') + c.shown;
    ASSERT_LE(panel.size(), 44u);
    panel.resize(44, ' ');
    EXPECT_EQ(console.Screen().RowText(2), "\xBA" + std::string(16, ' ') + "\xBA" + panel + "\xBA" +
                                               std::string(16, ' ') + "\xBA");
  }
}

// Fifty W's have no blanks to close up, so only the first 44 appear between the walls at columns
// 18 and 63.
TEST_F(ScreenRoutinesTest, TitleTooLongEvenClosedUpIsCutAtThePanel) {
  DrawTitleBanner(console);
  ShowTitle(console, std::string(50, 'W'));
  EXPECT_EQ(RowSpan(console.Screen(), 2, 18, 63), "\xBA" + std::string(44, 'W') + "\xBA");
}

// Row 10 keeps its frame walls, the banner corner at 1,1 stays, and row 22 below the frame is
// blanked.
TEST_F(ScreenRoutinesTest, ClearWorkAreaKeepsBanner) {
  DrawTitleBanner(console);
  CenterText(console, 10, "work");
  CenterText(console, 22, "prompt");
  ClearWorkArea(console);
  EXPECT_EQ(console.Screen().RowText(10), "\xBA" + std::string(78, ' ') + "\xBA");
  EXPECT_EQ(TrimmedRow(console.Screen(), 22), "");
  EXPECT_EQ(CodeAt(1, 1), 201);
}

// Letters are upper-cased, a non-ASCII byte and Enter pass unchanged, and Home stays Home. For
// two-byte keys, the second byte is upper-cased as well, which turns Alt+F2 and Alt+F10 into the
// PgUp and PgDn key texts.
TEST_F(ScreenRoutinesTest, WaitKeyUpperCasesBothCharacters) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  const Case cases[] = {
      {"a", "A"},
      {"z", "Z"},
      {"1", "1"},
      {"\x82", "\x82"},  // é stays as it is
      {std::string(kHomeKey), std::string(kHomeKey)},
      {"\r", "\r"},
      {std::string("\0\x69", 2), std::string(kPgUpKey)},  // Alt+F2
      {std::string("\0\x71", 2), std::string(kPgDnKey)},  // Alt+F10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    terminal.TypeKeys(c.typed);
    WaitKey(console);
    EXPECT_EQ(console.LastKey(), c.expected);
  }
}

// The clock is set to 09:30:05 and moves 3 seconds during the wait, so 09:30:08 is drawn after the
// key. At least two presents show that the clock was redrawn while waiting.
TEST_F(ScreenRoutinesTest, WaitKeyRunsClockAndDrawsItAfterTheKey) {
  terminal.SetClock(2026, 12, 12, 9, 30, 5, 0);
  terminal.AdvanceClock(3.0);
  terminal.TypeKeys("x");
  WaitKey(console);
  EXPECT_EQ(RowSpan(console.Screen(), 2, 6, 13), "12/12/26");
  EXPECT_EQ(RowSpan(console.Screen(), 2, 68, 75), "09:30:08");
  EXPECT_FALSE(console.Screen().Cursor().visible);
  // The terminal saw the clock move while waiting.
  EXPECT_GE(terminal.PresentCount(), 2);
}

// With no key queued, the terminal ends the run with ScriptExhausted instead of blocking.
TEST_F(ScreenRoutinesTest, WaitKeyWithNoKeyToComeEndsTheScript) {
  EXPECT_THROW(WaitKey(console), ScriptExhausted);
}

// The clock is moved past the tone so that "q" is not dropped as typed during it. The key comes
// back upper-cased, rows 21 to 23 are blanked, and exactly one 100 Hz tone sounds.
TEST_F(ScreenRoutinesTest, ShowMessageWithKeyWaitingReturnsAndClearsPromptRows) {
  terminal.AdvanceClock(1);  // past the message's tone
  terminal.TypeKeys("q");
  ShowMessage(console, "Press 1 - 8  or <LETTER> of selection");
  EXPECT_EQ(console.LastKey(), "Q");
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(TrimmedRow(console.Screen(), row), "");
  ASSERT_EQ(terminal.Sounds().size(), 1u);
  EXPECT_EQ(terminal.Sounds()[0].frequencyHz, 100);
}

// The box covers rows 21 to 23 and columns 10 to 71, and the message is centred on row 22. The
// 27-character prompt sits in the bottom edge at columns 27 to 53, with line at columns 11 to 26.
TEST_F(ScreenRoutinesTest, ShowMessageDrawsFramedMessageWhileWaiting) {
  // With no key to come, the run ends inside the key wait: the screen is as
  // the user sees it then.
  EXPECT_THROW(ShowMessage(console, "StatisticsModule is not installed"), ScriptExhausted);
  const ScreenModel& screen = terminal.Presented();
  EXPECT_EQ(screen.At(21, 10).code, 218);
  EXPECT_EQ(screen.At(23, 71).code, 217);
  EXPECT_EQ(TrimmedRow(screen, 22),
            std::string(9, ' ') + "\xB3" + std::string(13, ' ') +
                "StatisticsModule is not installed" + std::string(14, ' ') + "\xB3");
  EXPECT_EQ(RowSpan(screen, 23, 27, 53), " Press any key to continue ");
  EXPECT_EQ(RowSpan(screen, 23, 11, 26), std::string(16, '\xC4'));
}

TEST_F(ScreenRoutinesTest, PauseEndsOnTheRightClockReading) {
  struct Case {
    double start;  // seconds since midnight
    double end;
  };
  const Case cases[] = {
      {86400 - 4.0, 1.0},  // crosses midnight
      {86400 - 4.8, 0.0},  // ends as the clock turns to 0
      {100.3, 105.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    int whole = static_cast<int>(c.start);
    // The fraction becomes hundredths, rounded; for example, 0.3 gives 30.
    terminal.SetClock(2026, 12, 12, whole / 3600, whole / 60 % 60, whole % 60,
                      static_cast<int>((c.start - whole) * 100 + 0.5));
    Pause(console, 5);
    float now = console.SecondsSinceMidnight();
    EXPECT_GE(now, c.end);
    // The 0.06 margin allows one clock tick past the exact end.
    EXPECT_LT(now, c.end + 0.06f);  // within one clock tick
  }
}

}  // namespace
}  // namespace clubdex
