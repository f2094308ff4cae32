/*
 * Tests ReadLine and ReadLineInFrame, which read one line from a Console driven by a
 * HeadlessTerminal. Keys are queued on the terminal first, then the read runs until Enter. When
 * the script runs out it throws ScriptExhausted, which lets a test inspect the screen mid-edit.
 * Checks cover echo and cursor placement, the running clock, F1 help, paste, editing keys, the
 * item form with its redo message, length limits with the bell, and Ctrl+C.
 */
#include "LineInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Failure.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::TrimmedRow;

// Two-byte scan texts, NUL then code, built with an explicit length so the NUL is kept; 0x73 is
// 115, the same text KeyDecoder is tested to give for Ctrl+Left.
const std::string kCtrlLeft("\0\x73", 2);
const std::string kCtrlRight("\0\x74", 2);
const std::string kCtrlEnd("\0\x75", 2);

// terminal is declared before console, so it is built first; console is constructed from it.
class LineInputTest : public ::testing::Test {
 protected:
  // Each entry is one key text.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) terminal.TypeKeys(key);
  }

  std::string Row(int row) const { return TrimmedRow(console.Screen(), row); }

  HeadlessTerminal terminal;
  Console console{terminal};
};

// With empty text the prompt is shown as given, with no separator added, and the cursor goes to
// column 1 of the next row.
TEST_F(LineInputTest, EnterAloneGivesEmptyTextAndMovesToNextRow) {
  console.LocateCursor(5, 1);
  terminal.TypeKeys(std::string(kEnterKey));
  EXPECT_EQ(ReadLine(console, "Name"), "");
  EXPECT_EQ(Row(5), "Name");
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// The plain form keeps leading and trailing spaces, and the prompt starts at column 3, so the row
// begins with two blanks.
TEST_F(LineInputTest, PlainFormReturnsTextAsTyped) {
  console.LocateCursor(10, 3);
  terminal.TypeText("  SMITH, JOHN  \r");
  EXPECT_EQ(ReadLine(console, "Find: "), "  SMITH, JOHN  ");
  EXPECT_EQ(Row(10), "  Find:   SMITH, JOHN");
  EXPECT_EQ(console.CursorRow(), 11);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// The banner's time runs on while a line waits for a key, the cursor staying
// after what is typed.
TEST_F(LineInputTest, KeepsTheClockRunningWhileALineWaits) {
  // Every presented frame is scanned for the clock text in row 2, columns 68 to 75, skipping blank
  // and repeated times. Three distinct times must show over the two seconds, each with the cursor
  // at column 12: the prompt fills columns 3 to 8 and ADA fills 9 to 11.
  console.LocateCursor(10, 3);
  terminal.TypeText("ADA");
  terminal.AdvanceClock(2.0);
  terminal.TypeKeys(std::string(kEnterKey));
  EXPECT_EQ(ReadLine(console, "Find: "), "ADA");
  std::vector<std::string> times;
  for (const ScreenModel& shown : terminal.PresentedHistory()) {
    const std::string time = testing::RowSpan(shown, 2, 68, 75);
    if (time == std::string(8, ' ') || (!times.empty() && times.back() == time)) continue;
    times.push_back(time);
    EXPECT_EQ(shown.Cursor().row, 10) << time;
    EXPECT_EQ(shown.Cursor().column, 12) << time;
  }
  EXPECT_EQ(times, (std::vector<std::string>{"10:00:00", "10:00:01", "10:00:02"}));
}

// F1 shows the line's keys over the screen until a key, after which the
// line goes on as it was; ? is a character like any other.
TEST_F(LineInputTest, F1ShowsTheLinesKeysAndTheLineGoesOn) {
  // The first run stops with ScriptExhausted while the help is up, so the help lines can be
  // checked on screen. The second run uses a fresh terminal, where the x that closes the help is
  // not typed into the text and rings no bell.
  console.LocateCursor(22, 12);
  terminal.TypeText("AD");
  terminal.TypeKeys(std::string(kF1Key));
  EXPECT_THROW(ReadLineInFrame(console, "Find: ", false, 20), ScriptExhausted);
  EXPECT_EQ(testing::MissingLines(terminal.Presented(), {" Keys ", "<Enter>        take the text",
                                                         "<Esc>          clear the text"}),
            std::vector<std::string>{});

  HeadlessTerminal again;
  Console console2(again);
  console2.LocateCursor(22, 12);
  again.TypeText("AD");
  again.TypeKeys(std::string(kF1Key));
  again.TypeText("xA?\r");
  EXPECT_EQ(ReadLineInFrame(console2, "Find: ", false, 20), "ADA?");
  EXPECT_EQ(TrimmedRow(console2.Screen(), 22), std::string(11, ' ') + "Find: ADA?");
  EXPECT_EQ(again.BellCount(), 0);
}

TEST_F(LineInputTest, PasteIsTypedWithoutItsLineEndsAndNeverEndsTheLine) {
  // Neither the line ends nor the Ctrl+C inside the paste end the line or break it; only the Enter
  // key typed afterwards does, and the refused bytes ring the bell once.
  console.LocateCursor(10, 1);
  terminal.Paste("SMITH\r\nJOHN\x03\r\n");
  terminal.TypeKeys(std::string(kEnterKey));
  EXPECT_EQ(ReadLine(console, "Find: "), "SMITHJOHN");
  EXPECT_EQ(terminal.BellCount(), 1);
  EXPECT_FALSE(terminal.KeysLeft());
}

TEST_F(LineInputTest, TextEndingOnColumn80MovesDownOneRowOnly) {
  // "Name" plus 76 characters fills exactly 80 columns, and the cursor still moves down one row
  // only, to row 6.
  console.LocateCursor(5, 1);
  terminal.TypeText(std::string(76, 'x') + "\r");
  ReadLine(console, "Name");
  EXPECT_EQ(Row(5), "Name" + std::string(76, 'x'));
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(LineInputTest, ItemFormRedoFromStartBelowTheRefusedAnswer) {
  // The item form adds "? " after the prompt. "a,b" is refused; row 6 keeps its text, "Redo from
  // start" lands on row 7, and the prompt repeats on row 8.
  console.LocateCursor(6, 1);
  console.PutText("untouched", false);
  console.LocateCursor(5, 1);
  terminal.TypeText("a,b\r12-01-2026\r");
  EXPECT_EQ(ReadLine(console, "Date", true), "12-01-2026");
  EXPECT_EQ(Row(5), "Date? a,b");
  EXPECT_EQ(Row(6), "untouched");
  EXPECT_EQ(Row(7), "Redo from start");
  EXPECT_EQ(Row(8), "Date? 12-01-2026");
  EXPECT_EQ(console.CursorRow(), 9);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// Quotes keep inner spaces and a comma, unquoted spaces are trimmed, and an unclosed quote runs to
// the end. A trailing comma or text after a closing quote is refused, so those cases type "ok" as
// the second answer.
TEST_F(LineInputTest, ItemFormReadsOneItem) {
  struct Case {
    std::string typed;
    std::string item;  // empty with refused
    bool refused;
  };
  for (const Case& c : {Case{"\"5, 91\"", "5, 91", false}, Case{"   abc  ", "abc", false},
                        Case{"\" q \"  ", " q ", false}, Case{"\"open, end", "open, end", false},
                        Case{"", "", false}, Case{"a b", "a b", false}, Case{"a,", "", true},
                        Case{"\"q\"x", "", true}, Case{"\"q\",", "", true},
                        Case{"ab\"c", "", true}}) {
    SCOPED_TRACE(c.typed);
    console.ClearScreen();
    terminal.TypeText(c.typed + "\r");
    if (c.refused) terminal.TypeText("ok\r");
    EXPECT_EQ(ReadLine(console, "", true), c.refused ? "ok" : c.item);
    EXPECT_EQ(Row(3), c.refused ? "Redo from start" : "");
  }
}

// Worked examples: Tab after "ab" pads to column 8, giving six blanks before c. Ctrl+End with the
// cursor after "a" in "abcd" deletes the rest, leaving "a". Right twice past "a" adds two blanks.
TEST_F(LineInputTest, EditingKeys) {
  const std::string left(kLeftKey), right(kRightKey), home(kHomeKey), end(kEndKey), ins(kInsKey),
      del(kDelKey), bs(kBackspaceKey), esc(kEscKey), tab(kTabKey), f1(kF1Key), up(kUpKey);
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"overwrite at start", {"a", "b", "c", left, left, "X"}, "aXc"},
      {"ins toggles insert", {"a", "b", "c", left, left, ins, "X", ins, "Y"}, "aXYc"},
      {"backspace", {"a", "b", "c", left, bs}, "ac"},
      {"backspace at start", {"a", "b", home, bs}, "ab"},
      {"del under cursor", {"a", "b", "c", home, del}, "bc"},
      {"del at end", {"a", "b", del}, "ab"},
      {"left at start", {"a", home, left, "X"}, "X"},
      {"home and end", {"a", "b", home, end, "c"}, "abc"},
      {"right at end enters blank", {"a", right, right, "b"}, "a  b"},
      {"right within text", {"a", "b", home, right, "X"}, "aX"},
      {"ctrl+left", {"o", "n", "e", "-", "-", "t", "w", "o", kCtrlLeft, "X"}, "one--Xwo"},
      {"ctrl+left twice", {"o", "n", "e", " ", "t", kCtrlLeft, kCtrlLeft, "X"}, "Xne t"},
      {"ctrl+right", {"o", "n", "e", ",", " ", "t", home, kCtrlRight, "X"}, "one, X"},
      {"ctrl+right past last word", {"a", "b", " ", home, kCtrlRight, kCtrlRight, "X"}, "ab X"},
      {"ctrl+end", {"a", "b", "c", "d", home, right, kCtrlEnd}, "a"},
      {"esc erases line", {"a", "b", left, esc, "c"}, "c"},
      {"tab to multiple of 8", {"a", "b", tab, "c"}, "ab      c"},
      {"tab at multiple of 8", {"a", "b", home, tab}, "        ab"},
      {"other keys do nothing", {"a", f1, up, "\x01", "\x7f", "b"}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearScreen();
    Type(c.keys);
    terminal.TypeKeys(std::string(kEnterKey));
    EXPECT_EQ(ReadLine(console, ">"), c.result);
    // Characters removed from the text are gone from the screen too.
    std::string shown = ">" + c.result;
    // Trailing blanks are trimmed to match Row; the leading ">" means find_last_not_of never
    // returns npos.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(Row(1), shown);
  }
}

TEST_F(LineInputTest, CursorShownAtEditPointWhileWaitingThenRestored) {
  // The cursor starts hidden. While the read waits it must show at the edit point: "Name? " fills
  // columns 1 to 6, abc fills 7 to 9, and Left puts it on column 9. After a full read it is hidden
  // again.
  console.SetCursorShape(false);
  console.LocateCursor(4, 1);
  terminal.TypeText("abc");
  Type({std::string(kLeftKey)});
  EXPECT_THROW(ReadLine(console, "Name? "), ScriptExhausted);
  CursorState shown = terminal.Presented().Cursor();
  EXPECT_EQ(shown.row, 4);
  EXPECT_EQ(shown.column, 9);
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(Row(4), "Name? abc");

  terminal.TypeText("x\r");
  ReadLine(console, "");
  EXPECT_FALSE(console.Screen().Cursor().visible);
}

TEST_F(LineInputTest, LineLimitRingsBellAndWrapsWithoutLeavingScreen) {
  struct Case {
    int startRow;
    int firstTextRow;
    int rowAfter;
  };
  // 255 characters fill three rows and 15 cells of a fourth; from row 23 the
  // screen scrolls to keep them, and once more for the line end.
  for (const Case& c : {Case{1, 1, 5}, Case{23, 20, 24}}) {
    SCOPED_TRACE(c.startRow);
    HeadlessTerminal limitTerminal;
    Console limitConsole(limitTerminal);
    limitConsole.LocateCursor(c.startRow, 1);
    limitTerminal.TypeText(std::string(255, 'x') + "y");
    limitTerminal.TypeKeys(std::string(kRightKey));
    limitTerminal.TypeKeys(std::string(kTabKey));
    limitTerminal.TypeKeys(std::string(kEnterKey));
    EXPECT_EQ(ReadLine(limitConsole, ""), std::string(255, 'x'));
    EXPECT_EQ(limitTerminal.BellCount(), 3);
    for (int row = c.firstTextRow; row < c.firstTextRow + 3; ++row) {
      EXPECT_EQ(limitConsole.Screen().RowText(row), std::string(80, 'x'));
    }
    EXPECT_EQ(TrimmedRow(limitConsole.Screen(), c.firstTextRow + 3), std::string(15, 'x'));
    EXPECT_EQ(limitConsole.CursorRow(), c.rowAfter);
    EXPECT_EQ(limitConsole.CursorColumn(), 1);
  }
}

// Inside a form's frame the line stops at column 79; the keys past it ring
// the bell and are dropped, and editing goes on as usual.
TEST_F(LineInputTest, InFrameLineStopsAtColumn79) {
  // "Go: " fills columns 70 to 73, so only columns 74 to 79 take text. Of the twelve letters,
  // abcdef fit and the six others ring the bell. Backspace and Z give "abcdeZ", and Home then Y
  // overwrites the a.
  console.LocateCursor(5, 70);
  terminal.TypeText("abcdefghijkl");
  Type({std::string(kBackspaceKey), "Z", std::string(kHomeKey), "Y", std::string(kEnterKey)});
  EXPECT_EQ(ReadLineInFrame(console, "Go: "), "YbcdeZ");
  EXPECT_EQ(terminal.BellCount(), 6);
  EXPECT_EQ(Row(5), std::string(69, ' ') + "Go: YbcdeZ");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// A typed Ctrl+C ends the read with BreakRequested instead of returning text.
TEST_F(LineInputTest, CtrlCRaisesBreak) {
  terminal.TypeText("ab\x03");
  EXPECT_THROW(ReadLine(console, "Name"), BreakRequested);
}

}  // namespace
}  // namespace clubdex
