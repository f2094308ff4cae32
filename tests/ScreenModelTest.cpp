/*
 * Unit tests for ScreenModel, the in-memory text screen of kScreenRows rows by 80 columns that
 * Console writes to. They cover the wrap held pending after column 80, scrolling of rows 1 to 24
 * while row 25 stays put, clearing, saving and restoring the cursor, and restoring a whole screen
 * under a new version.
 */
#include "ScreenModel.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::TrimmedRow;

// Eighty characters from column 1 leave the cursor shown on column 80 with a wrap pending
// (PastEnd). The following line end only completes that single move to 24,1. Because row 24 is not
// left, nothing scrolls.
TEST(ScreenModel, EightyCharactersAndLineEndMoveDownOneRowOnly) {
  ScreenModel screen;
  screen.Locate(23, 1);
  screen.Write(std::string(80, 'x'), false);
  EXPECT_TRUE(screen.PastEnd());
  EXPECT_EQ(screen.Cursor().column, 80);  // still shown on the last column
  EXPECT_EQ(screen.NextRow(), 24);
  EXPECT_EQ(screen.NextColumn(), 1);

  screen.Write("", true);
  EXPECT_EQ(screen.Cursor().row, 24);
  EXPECT_EQ(screen.Cursor().column, 1);
  EXPECT_EQ(TrimmedRow(screen, 23), std::string(80, 'x'));  // nothing scrolled
}

// From column 79, "ab" fills columns 79 and 80, "c" wraps to 6,1, and the next write goes to 6,2.
TEST(ScreenModel, WriteAfterColumnEightyContinuesOnNextRow) {
  ScreenModel screen;
  screen.Locate(5, 79);
  screen.Write("abc", false);
  EXPECT_EQ(screen.RowText(5).substr(78), "ab");
  EXPECT_EQ(TrimmedRow(screen, 6), "c");
  EXPECT_EQ(screen.NextRow(), 6);
  EXPECT_EQ(screen.NextColumn(), 2);
}

// Rows 1 to 25 are numbered first. A line end on row 24 shifts rows 1 to 24 up by one: row 1 then
// holds "2" and row 23 holds "24end". The fresh row 24 is blanked in the current colours
// (background 7), and row 25 keeps "25".
TEST(ScreenModel, LineEndOnRow24ScrollsRowsOneTo24AndLeavesRow25) {
  ScreenModel screen;
  for (int row = 1; row <= 25; ++row) {
    screen.Locate(row, 1);
    screen.Write(std::to_string(row), false);
  }
  screen.SetColor(0, 7);
  screen.Locate(24, 3);
  screen.Write("end", true);

  EXPECT_EQ(TrimmedRow(screen, 1), "2");
  EXPECT_EQ(TrimmedRow(screen, 23), "24end");
  EXPECT_EQ(TrimmedRow(screen, 24), "");
  EXPECT_EQ(screen.At(24, 1).background, 7);  // blanked in the current colours
  EXPECT_EQ(TrimmedRow(screen, 25), "25");
  EXPECT_EQ(screen.Cursor().row, 24);
  EXPECT_EQ(screen.Cursor().column, 1);
}

// At 24,80, "y" fills the last cell, and the wrap for "z" scrolls, so "y" ends up on row 23.
TEST(ScreenModel, WrapOutOfRow24Scrolls) {
  ScreenModel screen;
  screen.Locate(24, 80);
  screen.Write("yz", false);
  EXPECT_EQ(screen.RowText(23)[79], 'y');
  EXPECT_EQ(TrimmedRow(screen, 24), "z");
}

// Clear affects rows 1 to 24 only, fills them in the current colours (foreground 0) and homes the
// cursor; the status text on row 25 survives.
TEST(ScreenModel, ClearBlanksTextWindowInCurrentColoursAndHomesCursor) {
  ScreenModel screen;
  screen.Locate(25, 1);
  screen.Write("status", false);
  screen.Locate(10, 10);
  screen.Write("text", false);
  screen.SetColor(0, 7);
  screen.Clear();
  EXPECT_EQ(TrimmedRow(screen, 10), "");
  EXPECT_EQ(screen.At(10, 10).foreground, 0);
  EXPECT_EQ(TrimmedRow(screen, 25), "status");
  EXPECT_EQ(screen.Cursor().row, 1);
  EXPECT_EQ(screen.Cursor().column, 1);
}

// A write elsewhere, then the cursor as it was: even the wrap pending after
// column 80 and the colours.
TEST(ScreenModel, SavedCursorComesBackWithItsPendingWrapAndColours) {
  // "0123456789" from column 71 ends in column 80 with a wrap pending. After the write on row 2,
  // the restored cursor brings back that wrap and background 7, so "x" lands at 6,1.
  ScreenModel screen;
  screen.SetColor(0, 7);
  screen.Locate(5, 71);
  screen.Write("0123456789", false);
  const ScreenModel::SavedCursor saved = screen.SaveCursor();
  screen.SetColor(7, 0);
  screen.Locate(2, 68);
  screen.Write("16:34:07", false);
  screen.RestoreCursor(saved);
  screen.Write("x", false);
  EXPECT_EQ(TrimmedRow(screen, 6), "x");
  EXPECT_EQ(screen.At(6, 1).background, 7);
  EXPECT_EQ(TrimmedRow(screen, 2), std::string(67, ' ') + "16:34:07");
}

// Put back whole, an earlier screen is drawn again: its version is a new one.
TEST(ScreenModel, RestoredScreenIsTheEarlierOneUnderANewVersion) {
  // RestoreFrom takes the rows, cursor and pending wrap from the copy, yet raises the version, so
  // the screen reads as changed.
  ScreenModel screen;
  screen.Locate(4, 10);
  screen.Write("MENU", false);
  const ScreenModel saved = screen;
  screen.Locate(8, 1);
  screen.Write("PANEL", true);
  screen.SetCursorShape(false, 0, 13);
  const auto versionBefore = screen.Version();
  screen.RestoreFrom(saved);
  EXPECT_GT(screen.Version(), versionBefore);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(screen.RowText(row), saved.RowText(row));
  EXPECT_EQ(screen.Cursor(), saved.Cursor());
  EXPECT_EQ(screen.PastEnd(), saved.PastEnd());
}

}  // namespace
}  // namespace clubdex
