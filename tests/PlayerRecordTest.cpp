/*
 * Checks the fixed-width player record from storage to screen and export. StoreField cuts or
 * blank-pads each value to its field's width. The layout table tiles every byte up to the delete
 * mark. ShowPlayerRecord puts labels and values in fixed columns and shows the deletion notice
 * only for '*'. ExportFields takes the player name from the index key rather than from the buffer.
 */
#include "PlayerRecord.h"

#include <gtest/gtest.h>

#include "HeadlessTerminal.h"
#include "RosterProgram.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::RowSpan;
using testing::TrimmedRow;

PlayerBuffer Blank() {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  return record;
}

TEST(PlayerRecord, FieldsAreCutOrPaddedAndReadWithoutTrailingBlanks) {
  PlayerBuffer record = Blank();
  // The street field is 25 wide, so 30 x's keep only the first 25. Byte 50 shows that the cut
  // spills nothing forward.
  StoreField(record, kStreetAdd, std::string(30, 'x'));
  EXPECT_EQ(FieldBytes(record, kStreetAdd), std::string(25, 'x'));
  EXPECT_EQ(record[50], ' ');  // the next field is untouched
  StoreField(record, kStreetAdd, "abc");
  EXPECT_EQ(FieldBytes(record, kStreetAdd), "abc" + std::string(22, ' '));
  // ReadField drops only trailing blanks, so the two leading blanks of the phone number survive.
  StoreField(record, kHomePhone, "  555 1234");
  EXPECT_EQ(ReadField(record, kHomePhone), "  555 1234");
  // An overlong value in the last field must stop before the delete-mark byte, which follows it
  // directly.
  StoreField(record, kPhysicalRestrictions, std::string(30, 'r'));
  EXPECT_EQ(record[kDeleteMarkOffset], ' ');
}

TEST(PlayerRecord, LayoutCoversAllBytesInOrder) {
  std::size_t offset = 0;
  // Each field must start where the one before it ended, so the widths add up to kDeleteMarkOffset
  // exactly. The fixed label and name lengths keep the screen columns aligned.
  for (const PlayerFieldLayout& field : kPlayerFields) {
    EXPECT_EQ(field.offset, offset);
    EXPECT_EQ(field.label.size(), 36u);
    EXPECT_EQ(field.fieldName.size(), 24u);
    offset += field.width;
  }
  EXPECT_EQ(offset, kDeleteMarkOffset);
}

class PlayerDisplayTest : public ::testing::Test {
 protected:
  HeadlessTerminal terminal;
  Console console{terminal};
};

TEST_F(PlayerDisplayTest, BlankRecordShowsLabelsAndNoNotice) {
  PlayerBuffer record = Blank();
  EXPECT_EQ(std::string(record.begin(), record.end()), std::string(211, ' '));
  ShowPlayerRecord(console, record);
  // Each label row trims to 36 characters, so the colons of rows 5, 10 and 15 fall in the same
  // column. Row 19, the notice row, stays empty for an unmarked record.
  EXPECT_EQ(TrimmedRow(console.Screen(), 5), " " + std::string(23, ' ') + "Player Name:");
  EXPECT_EQ(TrimmedRow(console.Screen(), 10), std::string(9, ' ') + "Name to  Call in emergency:");
  EXPECT_EQ(TrimmedRow(console.Screen(), 15), "  Restrictions on Physical Activity:");
  EXPECT_EQ(TrimmedRow(console.Screen(), 19), "");
}

TEST_F(PlayerDisplayTest, ValuesStartInColumn38AndNoticeFollowsTheMark) {
  PlayerBuffer marked = Blank();
  StoreField(marked, kPlayerName, "SMITH");
  StoreField(marked, kPhysicalRestrictions, "NONE");
  SetDeleteMark(marked, '*');
  ShowPlayerRecord(console, marked);
  // Columns 38 to 62 are 25 wide, the whole name field, so its padding blanks are shown as well.
  EXPECT_EQ(RowSpan(console.Screen(), 5, 38, 62), "SMITH" + std::string(20, ' '));
  EXPECT_EQ(RowSpan(console.Screen(), 15, 38, 41), "NONE");
  EXPECT_EQ(TrimmedRow(console.Screen(), 19),
            std::string(19, ' ') + ">>> This Record is Marked for Deletion <<<");

  PlayerBuffer other = Blank();
  SetDeleteMark(other, 'x');  // only "*" marks
  // The character placed in column 1 of row 19 stays, while columns 2 to 79 come out blank. An
  // unmarked record thus clears any earlier notice without touching column 1.
  console.LocateCursor(19, 1);
  console.PutText("\xBA", false);
  ShowPlayerRecord(console, other);
  EXPECT_EQ(console.Screen().RowText(19).substr(0, 79), "\xBA" + std::string(78, ' '));
}

TEST_F(PlayerDisplayTest, FieldNamesEndInColumn37) {
  ShowFieldNames(console);
  // Columns 14 to 37 are 24 wide, the length of each fieldName, so every name ends with ": "
  // against column 38.
  EXPECT_EQ(RowSpan(console.Screen(), 5, 14, 37), "            PlayerName: ");
  EXPECT_EQ(RowSpan(console.Screen(), 15, 14, 37), "  PhysicalRestrictions: ");
}

TEST(PlayerExport, NameComesFromTheIndexAndBlanksAreTrimmed) {
  testing::TempDir dir;
  PlayerBuffer indexed = Blank();
  StoreField(indexed, kPlayerName, "ADAMS");
  testing::WriteFileBytes(dir / "ClubdexM.Dat", std::string(indexed.begin(), indexed.end()));
  // The one-record data file is opened as the roster, and its loaded index supplies the key that
  // ExportFields gets.
  KeyedRecordFile records(dir.Path(), RosterFileParams());
  records.Open();
  PlayerBuffer buffer;
  records.LoadIndex(buffer);

  PlayerBuffer other = Blank();  // the buffer may hold another record
  StoreField(other, kPlayerName, "JONES");
  StoreField(other, kHomePhone, "  555 1234");
  StoreField(other, kDateSignedUp, "1/2/91");
  std::array<std::string, 12> texts = ExportFields(other, records.Index()[1].Key());
  // The name is ADAMS from the index key, not JONES from the buffer. A blank field exports as an
  // empty string.
  EXPECT_EQ(texts[0], "ADAMS");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[3], "  555 1234");
  EXPECT_EQ(texts[8], "1/2/91");
  EXPECT_EQ(texts[11], "");
  SetDeleteMark(other, '*');
  // Slot 11 is the delete mark as text, and any mark character is passed through, not only '*'.
  EXPECT_EQ(ExportFields(other, records.Index()[1].Key())[11], "*");
  SetDeleteMark(other, '#');
  EXPECT_EQ(ExportFields(other, records.Index()[1].Key())[11], "#");
}

}  // namespace
}  // namespace clubdex
