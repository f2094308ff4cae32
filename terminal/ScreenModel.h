#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace clubdex {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// Rows 1-24 scroll; row 25 lies outside the text window.
inline constexpr int kTextWindowRows = 24;

struct Cell {
  unsigned char code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = true;
  int startLine = 11;
  int stopLine = 13;
  bool operator==(const CursorState&) const = default;
};

// The 25x80 text screen as pure data: cells in code page 437 with colours,
// the cursor and the deferred-wrap flag. Rows and columns count from 1.
// Nothing here talks to a terminal; backends render it.
class ScreenModel {
 public:
  ScreenModel();

  void Clear();
  void Locate(int row, int column);
  void SetCursorShape(bool visible, int startLine, int stopLine);
  void SetColor(int foreground, int background);
  void Write(std::string_view text, bool lineEnd);

  // Where the next character would go: after column 80 that is column 1 of
  // the next row.
  int NextRow() const;
  int NextColumn() const;

  const Cell& At(int row, int column) const;
  const CursorState& Cursor() const { return cursor_; }
  bool PastEnd() const { return pastEnd_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // What a terminal's save-cursor keeps: the cursor, the deferred-wrap flag
  // and the colours, to be put back after a write elsewhere.
  struct SavedCursor {
    CursorState cursor;
    bool pastEnd;
    std::uint8_t foreground;
    std::uint8_t background;
  };
  SavedCursor SaveCursor() const;
  void RestoreCursor(const SavedCursor& saved);

  // Takes every cell, the cursor and the colours of an earlier copy of the
  // screen; the version still rises, so that backends draw it.
  void RestoreFrom(const ScreenModel& saved);

  // Text of one row as code page 437 bytes, all 80 columns.
  std::string RowText(int row) const;

  // Raised by every change; a backend compares it to what it last drew.
  std::uint64_t Version() const { return version_; }

 private:
  void PutCode(unsigned char code);
  void NewLine();
  void ScrollTextWindow();
  Cell& CellAt(int row, int column);

  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
  CursorState cursor_{};
  bool pastEnd_ = false;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace clubdex
