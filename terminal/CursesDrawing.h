#pragma once

#include <array>
#include <optional>

#include "NarrowCharset.h"
#include "ScreenModel.h"

namespace clubdex {

// The screen model on the curses screen: its 80 x 25 cells in the middle of
// the terminal, drawn in code page 437 glyphs or the locale's narrow set, the
// cursor and its shape; a notice in place of it all while the terminal is too
// small to show it.
class CursesDrawing {
 public:
  // narrow is the locale's set when it is not UTF-8; it may be set later.
  explicit CursesDrawing(const std::optional<NarrowCharset>& narrow) : narrow_(narrow) {}
  CursesDrawing(const CursesDrawing&) = delete;
  CursesDrawing& operator=(const CursesDrawing&) = delete;

  // Once curses has started.
  void StartColors();

  // Draws what changed since the last model presented.
  void Present(const ScreenModel& screen);

  // Everything drawn anew at the terminal's present size: the last model, or
  // the notice.
  void DrawAnew();
  // The last model presented again in full over whatever the screen shows.
  void PresentAgain();

  // Another program has had the terminal: what it shows of the cursor, and
  // whether the notice is up, is not known any more.
  void ForgetCursor();
  void ForgetNotice() { noticeShown_ = false; }

  bool TooSmall() const;

 private:
  void Render(const ScreenModel& screen, const ScreenModel* previous);
  bool DrawChangedCells(const ScreenModel& screen, const ScreenModel* previous);
  void DrawCell(int row, int column, const Cell& cell);
  short PairFor(int foreground, int background);
  void PlaceCursor(const CursorState& cursor);
  void ApplyCursorShape(const CursorState& cursor);
  void ShowTooSmallNotice();
  // Where the 80 x 25 screen starts in a bigger terminal: in its middle.
  int TopRow() const;
  int LeftColumn() const;

  const std::optional<NarrowCharset>& narrow_;
  std::optional<ScreenModel> model_;  // the model last presented
  bool fullRedraw_ = true;             // the terminal does not show model_
  bool noticeShown_ = false;
  int cursorVisible_ = -1;  // as last set through curs_set; -1 unknown
  int cursorStyle_ = -1;    // as last sent with Ss; -1 unknown
  std::array<short, 16 * 8> pairs_{};
  short nextPair_ = 1;
};

}  // namespace clubdex
