#include "LineInput.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "EditBuffer.h"
#include "EditCursor.h"
#include "Failure.h"
#include "HelpPanel.h"
#include "KeyTexts.h"
#include "ScreenModel.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr int kLastFrameColumn = 79;  // column 80 holds the frame's right edge
constexpr int kRedoRow = 22;
constexpr int kTabWidth = 8;
constexpr char kCtrlC = 3;
constexpr char kCtrlBackspace = 127;

struct KeyForScanCode {
  std::string_view key;
  EditKey editKey;
};

// Right is not here: past the end of the line it types a blank.
constexpr std::array<KeyForScanCode, 8> kScanCodeKeys{{
    {kLeftKey, EditKey::kLeft},
    {kHomeKey, EditKey::kHome},
    {kEndKey, EditKey::kEnd},
    {{"\0\x73", 2}, EditKey::kWordLeft},     // Ctrl+Left
    {{"\0\x74", 2}, EditKey::kWordRight},    // Ctrl+Right
    {{"\0\x75", 2}, EditKey::kDeleteToEnd},  // Ctrl+End
    {kInsKey, EditKey::kToggleInsert},
    {kDelKey, EditKey::kDelete},
}};

// The line's keys, for F1; "?" is a character here.
constexpr std::string_view kLineKeys[] = {
    "<Enter>        take the text",
    "<Home> <End>   start / end of the text",
    "<\x1B> <\x1A>        left / right",
    "<Ins>          insert or overwrite",
    "<Del>          delete at the cursor",
    "<Backspace>    delete before the cursor",
    "<Esc>          clear the text",
    "A character typed first replaces an offered text",
};

// The typed line on the screen. Cells are counted from row 1, column 1 as
// one run, so the text may wrap past column 80 onto the following rows.
class LineEditor {
 public:
  LineEditor(Console& console, std::size_t maxLength = kMaxLineLength, std::string_view offered = {})
      : console_(console), buffer_(std::string(offered), maxLength, false), offered_(!offered.empty()) {
    const ScreenModel& screen = console.Screen();
    startsAfterWrap_ = screen.PastEnd();
    start_ = CellIndex(screen.Cursor().row, screen.Cursor().column) + (startsAfterWrap_ ? 1 : 0);
  }

  // Edits until Enter; the cursor is then on column 1 of the row below.
  std::string Run() {
    Redraw();
    for (;;) {
      std::string key = NextKey();
      if (key == kEnterKey) break;
      if (key.size() == 1 && key[0] == kCtrlC) throw BreakRequested();
      // The panel puts the screen back as it was: nothing to redraw, and an
      // offered text is still replaced by the first character.
      if (AsksForHelp(key, HelpKeys::F1Only)) {
        ShowHelpPanel(console_, kLineKeys);
        continue;
      }
      Act(key);
      Redraw();
    }
    // The line end goes out from the row of the last written cell, so a text
    // that ends on column 80 moves down one row only, as PutText does.
    const std::string& text = buffer_.Text();
    int lastCell = !text.empty() ? start_ + static_cast<int>(text.size()) - 1
                                 : start_ - (startsAfterWrap_ ? 1 : 0);
    console_.LocateCursor(RowOf(lastCell), 1);
    console_.PutText("", true);
    return text;
  }

 private:
  static int CellIndex(int row, int column) { return (row - 1) * kScreenColumns + column - 1; }
  static int RowOf(int cell) { return cell / kScreenColumns + 1; }
  static int ColumnOf(int cell) { return cell % kScreenColumns + 1; }

  // The banner's clock keeps running while the line waits for a key.
  std::string NextKey() {
    for (;;) {
      std::string key = console_.ReadEditingKey();
      if (!key.empty()) return key;
      ShowClockKeepingCursor(console_);
      console_.WaitForKeyOrClockChange();
    }
  }

  void Act(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
      ActOnScanCode(key);
      return;
    }
    auto code = static_cast<unsigned char>(key[0]);
    if (std::exchange(offered_, false) && code >= 32 && code != kCtrlBackspace) buffer_.Assign("");
    if (key == kBackspaceKey) {
      buffer_.Press(EditKey::kBackspace);
    } else if (key == kEscKey) {
      buffer_.Assign("");
    } else if (key == kTabKey) {
      Insert(std::string(kTabWidth - buffer_.Point() % kTabWidth, ' '));
    } else if (code >= 32 && code != kCtrlBackspace) {
      Type(key[0]);
    }
  }

  void ActOnScanCode(const std::string& key) {
    offered_ = false;
    if (key == kRightKey) {
      if (!buffer_.Press(EditKey::kRight)) Type(' ');
      return;
    }
    auto found = std::ranges::find(kScanCodeKeys, key, &KeyForScanCode::key);
    if (found != kScanCodeKeys.end()) buffer_.Press(found->editKey);
  }

  // The line's limit rings the bell; no other key does.
  void Type(char c) {
    if (!buffer_.Type(c)) console_.Beep();
  }

  void Insert(std::string_view characters) {
    if (!buffer_.Insert(characters)) console_.Beep();
  }

  // Writes the text over what was shown before, blanking cells it no longer
  // covers, and puts the cursor at the edit point.
  void Redraw() {
    MakeRoomForCursor();
    console_.LocateCursor(RowOf(start_), ColumnOf(start_));
    std::string shown = buffer_.Text();
    if (shownLength_ > shown.size()) shown.resize(shownLength_, ' ');
    console_.PutText(shown, false);
    shownLength_ = buffer_.Text().size();
    int cursor = start_ + static_cast<int>(buffer_.Point());
    console_.LocateCursor(RowOf(cursor), ColumnOf(cursor));
    SetEditCursor(console_, true, buffer_.InsertMode());
  }

  // A line that would reach past row 24 scrolls the text window up first, as
  // typing at the bottom of the screen does.
  void MakeRoomForCursor() {
    int end = start_ + static_cast<int>(buffer_.Text().size());
    while (RowOf(end) > kTextWindowRows) {
      console_.LocateCursor(kTextWindowRows, 1);
      console_.PutText("", true);
      start_ -= kScreenColumns;
      end -= kScreenColumns;
    }
  }

  Console& console_;
  EditBuffer buffer_;
  int start_ = 0;  // cell of the first typed character
  bool startsAfterWrap_ = false;
  std::size_t shownLength_ = 0;
  bool offered_;  // the text is the one offered, untouched
};

// The answer read as one item; empty when more than blanks follows it, or
// when the item itself holds a double quote (an answer is stored as typed,
// and stored texts never hold one).
std::optional<std::string> ReadItem(std::string_view typed) {
  std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string();
  typed.remove_prefix(first);
  std::string_view item;
  std::string_view rest;
  if (typed.front() == '"') {
    std::size_t closing = typed.find('"', 1);
    item = typed.substr(1, closing == std::string_view::npos ? closing : closing - 1);
    if (closing != std::string_view::npos) rest = typed.substr(closing + 1);
  } else {
    std::size_t comma = typed.find(',');
    item = typed.substr(0, comma);
    if (comma != std::string_view::npos) rest = typed.substr(comma);
    std::size_t last = item.find_last_not_of(' ');
    item = item.substr(0, last == std::string_view::npos ? 0 : last + 1);
  }
  if (rest.find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
  if (item.find('"') != std::string_view::npos) return std::nullopt;
  return std::string(item);
}

// Puts the cursor back as the caller had it, also when Ctrl+C unwinds.
class CursorRestorer {
 public:
  explicit CursorRestorer(Console& console)
      : console_(console), saved_(console.Screen().Cursor()) {}
  ~CursorRestorer() { console_.SetCursorShape(saved_.visible, saved_.startLine, saved_.stopLine); }
  CursorRestorer(const CursorRestorer&) = delete;
  CursorRestorer& operator=(const CursorRestorer&) = delete;

 private:
  Console& console_;
  CursorState saved_;
};

}  // namespace

std::string ReadLine(Console& console, std::string_view prompt, bool itemForm) {
  CursorRestorer cursorRestorer(console);
  for (;;) {
    console.PutText(prompt, false);
    if (itemForm) console.PutText("? ", false);
    std::string typed = LineEditor(console).Run();
    if (!itemForm) return typed;
    if (std::optional<std::string> item = ReadItem(typed)) return *item;
    console.PutText("", true);
    console.PutText("Redo from start", true);
  }
}

std::string ReadLineInFrame(Console& console, std::string_view prompt, bool itemForm,
                            std::size_t maxLength, std::string_view offered) {
  CursorRestorer cursorRestorer(console);
  const int row = console.CursorRow();
  const int column = console.CursorColumn();
  bool redoShown = false;
  for (;;) {
    console.PutText(prompt, false);
    if (itemForm) console.PutText("? ", false);
    const int room = std::max(kLastFrameColumn - console.CursorColumn() + 1, 0);
    std::string typed = LineEditor(console, std::min(static_cast<std::size_t>(room), maxLength), offered).Run();
    if (redoShown) ClearRows(console, kRedoRow, kRedoRow, 1, kScreenColumns);
    if (!itemForm) return typed;
    if (std::optional<std::string> item = ReadItem(typed)) return *item;
    CenterText(console, kRedoRow, "Redo from start");
    redoShown = true;
    ClearRows(console, row, row, column, std::max(kLastFrameColumn - column + 1, 0));
    console.LocateCursor(row, column);
  }
}

}  // namespace clubdex
