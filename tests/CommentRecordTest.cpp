/*
 * Tests two record helpers on a headless terminal: BlankCommentRecord must turn all 944 bytes of a
 * CommentBuffer to spaces and empty every text, and ShowCommentRecord must draw a raw buffer's
 * fields without reading a key. The work area is first filled with '#' so any cell the show leaves
 * alone stays visible.
 */
#include <gtest/gtest.h>

#include <string>

#include "CommentRecord.h"
#include "HeadlessTerminal.h"
#include "ScreenRoutines.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::RowSpan;
using testing::TrimmedRow;

TEST(CommentRecordTest, BlankingFillsEveryByteAndEmptiesTheTexts) {
  CommentBuffer record;
  record.fill('x');
  CommentTexts texts{"SMITH", "1/2/91", {}};
  texts.lines.fill("a line");
  BlankCommentRecord(record, texts);
  EXPECT_EQ(std::string(record.begin(), record.end()), std::string(944, ' '));
  EXPECT_EQ(texts.nameText.size(), 0u);
  EXPECT_EQ(texts.entryDate.size(), 0u);
  for (const std::string& line : texts.lines) EXPECT_EQ(line.size(), 0u);
}

// The record on rows 4 to 18 from column 2 at full width, on a cleared work
// area, and no key wait: the caller adds its lines before it waits.
TEST(CommentRecordTest, ShowWritesFullWidthFieldsOnAClearedWorkArea) {
  CommentBuffer record;
  record.fill(' ');
  std::copy_n("JONES", 5, record.begin());
  std::copy_n("1/2/91", 6, record.begin() + 25);
  std::copy_n("Good arm", 8, record.begin() + 34);
  std::copy_n("Last line", 9, record.begin() + 874);
  HeadlessTerminal terminal;
  Console console(terminal);
  DrawTitleBanner(console);
  for (int row = 4; row <= 23; ++row) {
    console.LocateCursor(row, 2);
    console.PutText(std::string(78, '#'), false);
  }
  // The queued key must still be there afterwards, proving the show waits for nothing.
  terminal.TypeKeys("x");
  ShowCommentRecord(console, record);
  EXPECT_TRUE(terminal.KeysLeft());
  const ScreenModel& s = console.Screen();
  EXPECT_EQ(RowSpan(s, 4, 1, 11), "\xBA" "1/2/91    ");
  EXPECT_EQ(RowSpan(s, 5, 2, 27), "JONES" + std::string(21, ' '));
  EXPECT_EQ(RowSpan(s, 6, 2, 72), "Good arm" + std::string(63, ' '));
  EXPECT_EQ(RowSpan(s, 18, 2, 72), "Last line" + std::string(62, ' '));
  EXPECT_EQ(RowSpan(s, 7, 2, 72), std::string(71, ' '));
  EXPECT_EQ(TrimmedRow(s, 19), "\xBA" + std::string(78, ' ') + "\xBA");
  EXPECT_EQ(TrimmedRow(s, 22), "");
  EXPECT_EQ(s.At(2, 18).code, 186);  // the banner stays
}

}  // namespace
}  // namespace clubdex
