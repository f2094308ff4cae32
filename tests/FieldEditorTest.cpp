/*
 * Checks EditField, the single-field line editor, by scripting keys on a HeadlessTerminal and then
 * checking the final text, exit key, bell count and insert mode. It also checks two screens: the
 * one presented while editing, with the cursor shape and the field in reverse colours, and the one
 * left after return, with the text padded to the field width in normal colours and the cursor
 * hidden at the field start. When the scripted keys run out, EditField throws ScriptExhausted,
 * which tests use to inspect the screen mid-edit. Other tests cover starting at the end of the
 * text, insert mode carried between calls, the banner clock while waiting, and the layout of
 * ShowEditKeysHelp.
 */
#include "FieldEditor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "ScreenRoutines.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::RowSpan;

// A field at row 5, column 38 with the default width 25 spans columns 38 to 62, leaving 63 to 80
// outside it.
constexpr int kRow = 5;
constexpr int kColumn = 38;

// The key texts are held as std::string so they can be listed in key vectors and passed to
// TypeKeys.
const std::string kEnter(kEnterKey);
const std::string kEsc(kEscKey);
const std::string kTab(kTabKey);
const std::string kBackspace(kBackspaceKey);
const std::string kHome(kHomeKey);
const std::string kEnd(kEndKey);
const std::string kLeft(kLeftKey);
const std::string kRight(kRightKey);
const std::string kUp(kUpKey);
const std::string kDown(kDownKey);
const std::string kPgUp(kPgUpKey);
const std::string kPgDn(kPgDnKey);
const std::string kIns(kInsKey);
const std::string kDel(kDelKey);
const std::string kF1(kF1Key);

class FieldEditorTest : public ::testing::Test {
 protected:
  // Fills the field's row with '#' so that what the editor draws, and where
  // it stops, can be seen.
  void PrepareRow(int row = kRow) {
    console.LocateCursor(row, 1);
    console.PutText(std::string(80, '#'), false);
  }

  // Both ends of the column range are inclusive.
  void ExpectColours(const ScreenModel& screen, int row, int first, int last, int foreground,
                     int background) {
    for (int column = first; column <= last; ++column) {
      SCOPED_TRACE(column);
      EXPECT_EQ(screen.At(row, column).foreground, foreground);
      EXPECT_EQ(screen.At(row, column).background, background);
    }
  }

  HeadlessTerminal terminal;
  Console console{terminal};
};

// The defaults describe SMITH in a 25-wide field in insert mode, left with Enter: exit kExitDone,
// no bell, the cursor on the first cell, insert mode still on.
struct EditCase {
  std::string name;
  std::string start = "SMITH";
  int width = 25;
  bool insert = true;
  std::vector<std::string> keys;  // typed before the leaving key
  std::string leave = kEnter;
  std::string text;
  int exitKey = kExitDone;
  int bells = 0;
  int cursorOffset = 0;  // from the field's first cell, after the last key before leave
  bool insertAfter = true;
};

TEST_F(FieldEditorTest, EditsAsTheKeysSay) {
  // The first key decides the start value's fate: a printable character replaces it, while End,
  // Home, Right, Del, Backspace, Tab or F1 keep it. For example, End then J gives SMITHJ with the
  // cursor at offset 6, column 44.
  const EditCase cases[] = {
      {.name = "first character replaces the field", .keys = {"J"}, .text = "J", .cursorOffset = 1},
      {.name = "End first keeps the text", .keys = {kEnd, "J"}, .text = "SMITHJ", .cursorOffset = 6},
      {.name = "Home first inserts at the start",
       .keys = {kHome, "J"},
       .text = "JSMITH",
       .cursorOffset = 1},
      {.name = "Del first removes the first character", .keys = {kDel}, .text = "MITH"},
      {.name = "Right first goes to the second cell",
       .keys = {kRight},
       .text = "SMITH",
       .cursorOffset = 1},
      {.name = "Right first then a character inserted there",
       .keys = {kRight, "X"},
       .text = "SXMITH",
       .cursorOffset = 2},
      {.name = "Left first beeps at the start",
       .keys = {kLeft},
       .text = "SMITH",
       .bells = 1},
      {.name = "double quote first", .keys = {"\""}, .text = "SMITH", .bells = 1, .cursorOffset = 5},
      {.name = "double quote first then a character appended",
       .keys = {"\"", "X"},
       .text = "SMITHX",
       .bells = 1,
       .cursorOffset = 6},
      {.name = "Backspace first is silent", .keys = {kBackspace}, .text = "SMITH"},
      {.name = "Backspace first then a character at the first cell",
       .keys = {kBackspace, "X"},
       .text = "XSMITH",
       .cursorOffset = 1},
      {.name = "Tab first beeps and ends the first key",
       .keys = {kTab, "X"},
       .text = "XSMITH",
       .bells = 1,
       .cursorOffset = 1},
      {.name = "F1 first shows the keys; a character then still replaces the text",
       .keys = {kF1, "q", "J"},
       .text = "J",
       .cursorOffset = 1},
      {.name = "F1 later shows the keys and changes nothing", .keys = {kHome, kRight, kF1, "q"},
       .text = "SMITH", .cursorOffset = 1},
      {.name = "? is a character like any other", .keys = {kEnd, "?"}, .text = "SMITH?",
       .cursorOffset = 6},
      {.name = "other control code beeps", .keys = {kEnd, "\x01"}, .text = "SMITH", .bells = 1,
       .cursorOffset = 5},
      {.name = "Backspace and Ctrl+Backspace remove before the cursor",
       .keys = {kEnd, kBackspace, "\x7F"},
       .text = "SMI",
       .cursorOffset = 3},
      {.name = "Del at the end beeps", .keys = {kEnd, kDel}, .text = "SMITH", .bells = 1,
       .cursorOffset = 5},
      {.name = "Right at the end beeps", .keys = {kEnd, kRight}, .text = "SMITH", .bells = 1,
       .cursorOffset = 5},
      {.name = "control keys act as the cursor keys",
       .keys = {"\x04", "\x04", "\x07", "\x13", "\x16"},  // Ctrl+D, D, G, S, V
       .text = "SMTH",
       .cursorOffset = 1,
       .insertAfter = false},
      {.name = "codes above 127 are characters",
       .keys = {"\x82", "\xFF"},
       .text = "\x82\xFF",
       .cursorOffset = 2},
      {.name = "full field refuses a character in insert mode",
       .start = "ABCDE",
       .width = 5,
       .keys = {kHome, "X"},
       .text = "ABCDE",
       .bells = 1},
      {.name = "full field, overwrite inside replaces",
       .start = "ABCDE",
       .width = 5,
       .insert = false,
       .keys = {kHome, kRight, "X"},
       .text = "AXCDE",
       .cursorOffset = 2,
       .insertAfter = false},
      {.name = "full field, overwrite at the end beeps",
       .start = "ABCDE",
       .width = 5,
       .insert = false,
       .keys = {kEnd, "X"},
       .text = "ABCDE",
       .bells = 1,
       .cursorOffset = 5,
       .insertAfter = false},
      {.name = "overwrite at the end of a short text appends",
       .start = "AB",
       .width = 5,
       .insert = false,
       .keys = {kEnd, "X"},
       .text = "ABX",
       .cursorOffset = 3,
       .insertAfter = false},
      {.name = "Ins to overwrite in the middle of the field",
       .keys = {kEnd, kIns, kLeft, "X"},
       .text = "SMITX",
       .cursorOffset = 5,
       .insertAfter = false},
      {.name = "Ins from overwrite back to insert",
       .insert = false,
       .keys = {kIns},
       .text = "SMITH",
       .insertAfter = true},
      {.name = "Enter on an unchanged field", .keys = {}, .text = "SMITH"},
      {.name = "Esc after edits", .keys = {kEnd, "X", kHome, kDel}, .leave = kEsc, .text = "SMITH"},
      {.name = "PgUp keeps edits", .keys = {kEnd, "X"}, .leave = kPgUp, .text = "SMITHX",
       .exitKey = 73, .cursorOffset = 6},
      {.name = "PgDn keeps edits", .keys = {kEnd, "X"}, .leave = kPgDn, .text = "SMITHX",
       .exitKey = 81, .cursorOffset = 6},
      {.name = "Up keeps edits", .keys = {kEnd, "X"}, .leave = kUp, .text = "SMITHX",
       .exitKey = 72, .cursorOffset = 6},
      {.name = "Down keeps edits", .keys = {kEnd, "X"}, .leave = kDown, .text = "SMITHX",
       .exitKey = 80, .cursorOffset = 6},
      {.name = "empty start value", .start = "", .keys = {"A", "B"}, .text = "AB", .cursorOffset = 2},
  };
  // Each case builds its own terminal and console so that bells, leftover keys and presented
  // screens do not carry from case to case.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessTerminal caseTerminal;
    Console caseConsole{caseTerminal};
    // The '#' fill shows which cells the editor draws and where it stops.
    caseConsole.LocateCursor(kRow, 1);
    caseConsole.PutText(std::string(80, '#'), false);
    for (const std::string& key : c.keys) caseTerminal.TypeKeys(key);
    // A pause before the leaving key presents the screen as the user saw it.
    caseTerminal.AdvanceClock(0.1);
    caseTerminal.TypeKeys(c.leave);

    bool insertMode = c.insert;
    std::string text = c.start;
    caseConsole.LocateCursor(kRow, kColumn);
    // The cursor is placed first because the checks below expect the field at the cursor's
    // position.
    int exitKey = EditField(caseConsole, insertMode, text, c.width);

    EXPECT_EQ(text, c.text);
    EXPECT_EQ(exitKey, c.exitKey);
    EXPECT_EQ(caseTerminal.BellCount(), c.bells);
    EXPECT_EQ(insertMode, c.insertAfter);
    EXPECT_FALSE(caseTerminal.KeysLeft());

    const ScreenModel& seen = caseTerminal.Presented();
    EXPECT_EQ(seen.Cursor().row, kRow);
    EXPECT_EQ(seen.Cursor().column, kColumn + c.cursorOffset);
    EXPECT_TRUE(seen.Cursor().visible);
    EXPECT_EQ(seen.Cursor().startLine, c.insertAfter ? 11 : 0);
    EXPECT_EQ(seen.Cursor().stopLine, 13);
    // With width 25, columns 38 to 62 are foreground 0 on background 7 and columns 63 to 80 are 7
    // on 0.
    ExpectColours(seen, kRow, kColumn, kColumn + c.width - 1, 0, 7);
    ExpectColours(seen, kRow, kColumn + c.width, 80, 7, 0);

    // After return, the field holds the final text in normal colours and the cursor is back at the
    // field's first cell, hidden.
    const ScreenModel& after = caseConsole.Screen();
    // For SMITHX in a width of 25, 19 blanks pad the text.
    std::string shown = c.text + std::string(c.width - c.text.size(), ' ');
    EXPECT_EQ(RowSpan(after, kRow, kColumn, kColumn + c.width - 1), shown);
    // The '#' count is 80 - 38 - 25 + 1 = 18, covering columns 63 to 80.
    EXPECT_EQ(RowSpan(after, kRow, kColumn + c.width, 80), std::string(80 - kColumn - c.width + 1, '#'));
    ExpectColours(after, kRow, 1, 80, 7, 0);
    EXPECT_EQ(after.Foreground(), 7);
    EXPECT_EQ(after.Background(), 0);
    EXPECT_EQ(after.Cursor().row, kRow);
    EXPECT_EQ(after.Cursor().column, kColumn);
    EXPECT_FALSE(after.Cursor().visible);
  }
}

TEST_F(FieldEditorTest, EntryShowsTheStartValueWithTheCursorOnTheFirstCell) {
  // No keys are typed, so EditField throws at its first wait and leaves the entry screen to
  // inspect.
  for (bool insert : {true, false}) {
    SCOPED_TRACE(insert);
    HeadlessTerminal caseTerminal;
    Console caseConsole{caseTerminal};
    // The shape is set beforehand so that the start line checked below has to come from
    // EditField's insert mode.
    caseConsole.SetCursorShape(false);
    caseConsole.LocateCursor(kRow, kColumn);
    bool insertMode = insert;
    std::string text = "SMITH";
    EXPECT_THROW(EditField(caseConsole, insertMode, text, 8), ScriptExhausted);

    const ScreenModel& screen = caseConsole.Screen();
    // A width of 8 covers columns 38 to 45; column 46 is checked to stay in normal colours outside
    // the field.
    EXPECT_EQ(RowSpan(screen, kRow, kColumn, kColumn + 8), "SMITH    ");
    ExpectColours(screen, kRow, kColumn, kColumn + 7, 0, 7);
    ExpectColours(screen, kRow, kColumn + 8, kColumn + 8, 7, 0);
    EXPECT_EQ(screen.Cursor().column, kColumn);
    EXPECT_TRUE(screen.Cursor().visible);
    EXPECT_EQ(screen.Cursor().startLine, insert ? 11 : 0);
    // The presented row equals the console's row, so the entry drawing was shown before the editor
    // waited.
    EXPECT_EQ(caseTerminal.Presented().RowText(kRow), screen.RowText(kRow));
  }
}

// A field the form puts the user in unasked keeps its text: the cursor
// stands after it and every key edits it, as if the first key were spent.
TEST_F(FieldEditorTest, FieldStartedAtItsEndAddsToItsText) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
  };
  // With FieldStart::kAtEnd no first key replaces the text: J appends, Backspace removes the H,
  // and Left then J inserts before the H.
  const Case cases[] = {
      {{"J"}, "SMITHJ"},
      {{kBackspace}, "SMIT"},
      {{kLeft, "J"}, "SMITJH"},
      {{}, "SMITH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    HeadlessTerminal caseTerminal;
    Console caseConsole{caseTerminal};
    caseConsole.LocateCursor(kRow, kColumn);
    for (const std::string& key : c.keys) caseTerminal.TypeKeys(key);
    caseTerminal.TypeKeys(kEnter);
    bool insertMode = true;
    std::string text = "SMITH";
    EXPECT_EQ(EditField(caseConsole, insertMode, text, 25, FieldStart::kAtEnd), kExitDone);
    EXPECT_EQ(text, c.text);
  }
  HeadlessTerminal entry;
  Console entryConsole{entry};
  entryConsole.LocateCursor(kRow, kColumn);
  bool insertMode = true;
  std::string text = "SMITH";
  EXPECT_THROW(EditField(entryConsole, insertMode, text, 25, FieldStart::kAtEnd), ScriptExhausted);
  // With no keys the call throws at its first wait, and the cursor stands after the five letters
  // at column 43.
  EXPECT_EQ(entryConsole.Screen().Cursor().column, kColumn + 5);
}

TEST_F(FieldEditorTest, InsertModeCarriesIntoTheNextField) {
  bool insertMode = true;
  std::string first = "SMITH";
  std::string second = "MAIN ST";
  // Ins switches to overwrite and Down leaves the first field; Home and P are left for the second
  // call.
  terminal.TypeKeys(kIns);
  terminal.TypeKeys(kDown);
  terminal.TypeKeys(kHome);
  terminal.TypeText("P");
  PrepareRow(kRow);
  PrepareRow(kRow + 1);
  console.LocateCursor(kRow, kColumn);
  EXPECT_EQ(EditField(console, insertMode, first, 25), kExitDown);
  EXPECT_FALSE(insertMode);

  console.LocateCursor(kRow + 1, kColumn);
  // Overwrite mode carries over, so P replaces the M of MAIN ST, and the cursor start line is 0.
  EXPECT_THROW(EditField(console, insertMode, second, 30), ScriptExhausted);
  EXPECT_EQ(console.Screen().Cursor().startLine, 0);
  EXPECT_EQ(RowSpan(console.Screen(), kRow + 1, kColumn, kColumn + 7), "PAIN ST ");
}

TEST_F(FieldEditorTest, WideFieldLetsTheCursorReachColumn75) {
  bool insertMode = true;
  std::string text;
  // Seventy W fill the width-70 field from column 5 to 74, so the cursor ends at column 75, one
  // past the last cell.
  terminal.TypeText(std::string(70, 'W'));
  // The pause presents the cursor at column 75 before the V, which beeps because the full field
  // refuses it in insert mode.
  terminal.AdvanceClock(0.1);
  terminal.TypeText("V");
  console.LocateCursor(kRow, 5);
  EXPECT_THROW(EditField(console, insertMode, text, 70), ScriptExhausted);

  EXPECT_EQ(terminal.Presented().Cursor().column, 75);
  EXPECT_EQ(terminal.BellCount(), 1);
  EXPECT_EQ(console.Screen().Cursor().row, kRow);
  EXPECT_EQ(RowSpan(console.Screen(), kRow, 5, 74), std::string(70, 'W'));
  ExpectColours(console.Screen(), kRow, 5, 74, 0, 7);
  EXPECT_EQ(console.Screen().At(kRow, 75).code, ' ');
  ExpectColours(console.Screen(), kRow, 75, 80, 7, 0);
}

// The banner's time runs on while a field waits for a key, as it does at a
// menu; the cursor, the field and the colours stay as the editor has them.
TEST_F(FieldEditorTest, KeepsTheClockRunningWhileAFieldWaits) {
  bool insertMode = true;
  std::string text = "SMITH";
  // Three seconds pass before Enter, so the presented history holds one clock reading for each
  // second, from 10:00:00 to 10:00:03.
  terminal.AdvanceClock(3.0);
  terminal.TypeKeys(kEnter);
  console.LocateCursor(kRow, kColumn);
  EXPECT_EQ(EditField(console, insertMode, text, 25), kExitDone);
  std::vector<std::string> times;
  for (const ScreenModel& shown : terminal.PresentedHistory()) {
    // The time occupies row 2, columns 68 to 75; frames where that area is blank are skipped.
    const std::string time = RowSpan(shown, 2, 68, 75);
    if (time == std::string(8, ' ')) continue;
    SCOPED_TRACE(time);
    // Repeated readings of the same time are collapsed so that only the changes are compared.
    if (times.empty() || times.back() != time) times.push_back(time);
    // The other banner field, row 2 columns 6 to 13, has to stay in every frame.
    EXPECT_EQ(RowSpan(shown, 2, 6, 13), "12/12/26");
    ExpectColours(shown, 2, 68, 75, 7, 0);
    EXPECT_EQ(shown.Cursor().row, kRow);
    EXPECT_EQ(shown.Cursor().column, kColumn);
    EXPECT_TRUE(shown.Cursor().visible);
    EXPECT_EQ(RowSpan(shown, kRow, kColumn, kColumn + 4), "SMITH");
    ExpectColours(shown, kRow, kColumn, kColumn + 24, 0, 7);
  }
  EXPECT_EQ(times, (std::vector<std::string>{"10:00:00", "10:00:01", "10:00:02", "10:00:03"}));
}

// Each key at the column where the user reads it, blanks between; the help
// clears rows 21 to 23 up to column 79, and only row 22 reaches column 80.
TEST_F(FieldEditorTest, HelpRowsShowTheKeysInTheirColumns) {
  // Columns are 1-based, hence the column - 1 used when building the expected row.
  struct Entry {
    int row;
    int column;
    std::u32string_view shown;
  };
  const Entry entries[] = {
      {21, 1, U"<↑> Previous"},
      {21, 19, U"<↓> or <Enter> Next"},
      {21, 44, U"<Home> Left end"},
      {21, 65, U"<End> Right end"},
      {22, 1, U"<PgUp> Top"},
      {22, 16, U"<PgDn> Bot"},
      // The left and right arrows, and Backspace's key cap: a triangle and a dash.
      {22, 31, U"<Ins>, <Del>, <←>, <→>, and <◄-> function normally"},
  };
  std::map<int, std::u32string> expected;
  // Rows 21 to 23 are expected blank through column 79, keeping the '#' that PrepareRow put in
  // column 80.
  for (int row = 21; row <= 23; ++row) expected[row] = std::u32string(79, U' ') + U"#";
  for (const Entry& entry : entries) {
    // The row 22 entry is 50 glyphs long starting at column 31, so it ends at column 80 and is the
    // only text that covers the '#'.
    expected[entry.row].replace(entry.column - 1, entry.shown.size(), entry.shown);
  }

  // Row 20 is filled too, to show that the help leaves it untouched.
  for (int row = 20; row <= 23; ++row) PrepareRow(row);
  ShowEditKeysHelp(console);
  const ScreenModel& screen = console.Screen();
  for (const auto& [row, glyphs] : expected) {
    SCOPED_TRACE(row);
    // Cp437 turns the expected Unicode glyphs into the bytes the screen model holds.
    EXPECT_EQ(screen.RowText(row), testing::Cp437(glyphs));
  }
  EXPECT_EQ(screen.RowText(20), std::string(80, '#'));
  // The help leaves the cursor at the start of row 23.
  EXPECT_EQ(console.CursorRow(), 23);
  EXPECT_EQ(console.CursorColumn(), 1);
}

}  // namespace
}  // namespace clubdex
