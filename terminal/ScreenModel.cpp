/*
 * Keeps an in-memory copy of the text screen: cells, colours and cursor, with rows and columns
 * counted from 1. Write places codes through PutCode, which defers the wrap after the last column
 * with pastEnd_ until the next code or line end. NewLine scrolls only the text window's rows.
 * Changes to cells or cursor bump version_, and RestoreFrom keeps it rising even when an older
 * model is copied in.
 */
#include "ScreenModel.h"

#include <algorithm>

namespace clubdex {

ScreenModel::ScreenModel() { Clear(); }

Cell& ScreenModel::CellAt(int row, int column) {
  // Rows and columns are 1-based and unchecked. Callers must stay within the screen.
  return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

const Cell& ScreenModel::At(int row, int column) const {
  return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

void ScreenModel::Clear() {
  // Only rows 1 to kTextWindowRows are cleared, filled with blanks in the current colours.
  for (int row = 1; row <= kTextWindowRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      CellAt(row, column) = Cell{' ', foreground_, background_};
    }
  }
  cursor_.row = 1;
  cursor_.column = 1;
  pastEnd_ = false;
  ++version_;
}

void ScreenModel::Locate(int row, int column) {
  cursor_.row = row;
  cursor_.column = column;
  pastEnd_ = false;
  ++version_;
}

void ScreenModel::SetCursorShape(bool visible, int startLine, int stopLine) {
  cursor_.visible = visible;
  cursor_.startLine = startLine;
  cursor_.stopLine = stopLine;
  ++version_;
}

// Does not bump version_, because no cell changes until the next write.
void ScreenModel::SetColor(int foreground, int background) {
  foreground_ = static_cast<std::uint8_t>(foreground);
  background_ = static_cast<std::uint8_t>(background);
}

void ScreenModel::Write(std::string_view text, bool lineEnd) {
  for (char c : text) PutCode(static_cast<unsigned char>(c));
  if (lineEnd) NewLine();
  ++version_;
}

void ScreenModel::PutCode(unsigned char code) {
  // The deferred wrap happens here. A write ending in column 80 followed by a line end therefore
  // moves down one row, not two.
  if (pastEnd_) NewLine();
  CellAt(cursor_.row, cursor_.column) = Cell{code, foreground_, background_};
  if (cursor_.column == kScreenColumns) {
    pastEnd_ = true;  // the cursor stays shown on column 80 until the next write
  } else {
    ++cursor_.column;
  }
}

// After a character in column 80 the pending wrap is the line end, so only
// one row is moved.
void ScreenModel::NewLine() {
  pastEnd_ = false;
  cursor_.column = 1;
  if (cursor_.row >= kTextWindowRows) {
    ScrollTextWindow();
    cursor_.row = kTextWindowRows;
  } else {
    ++cursor_.row;
  }
}

void ScreenModel::ScrollTextWindow() {
  // Copies rows 2 to kTextWindowRows up one row, then blanks the last window row in the current
  // colours.
  auto windowEnd = cells_.begin() + kTextWindowRows * kScreenColumns;
  std::copy(cells_.begin() + kScreenColumns, windowEnd, cells_.begin());
  std::fill(windowEnd - kScreenColumns, windowEnd, Cell{' ', foreground_, background_});
}

ScreenModel::SavedCursor ScreenModel::SaveCursor() const {
  return {cursor_, pastEnd_, foreground_, background_};
}

void ScreenModel::RestoreCursor(const SavedCursor& saved) {
  cursor_ = saved.cursor;
  pastEnd_ = saved.pastEnd;
  foreground_ = saved.foreground;
  background_ = saved.background;
  ++version_;
}

void ScreenModel::RestoreFrom(const ScreenModel& saved) {
  // The version is kept rising instead of being taken from saved, so anything comparing versions
  // sees the restore as a change.
  const std::uint64_t version = version_;
  *this = saved;
  version_ = version + 1;
}

int ScreenModel::NextRow() const {
  if (!pastEnd_) return cursor_.row;
  // With a wrap pending on the window's last row, the next code scrolls and lands on that same
  // row, so the row is capped there.
  return std::min(cursor_.row + 1, kTextWindowRows);
}

int ScreenModel::NextColumn() const { return pastEnd_ ? 1 : cursor_.column; }

std::string ScreenModel::RowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).code));
  }
  return text;
}

}  // namespace clubdex
