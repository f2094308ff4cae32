/*
 * Draws the Console's screen model with ncurses. Present compares the new model with the last one
 * drawn and redraws only the changed cells, or every cell when the terminal may not show that
 * model. Cells are centred in a larger terminal, drawn as code page 437 glyphs or the locale's
 * line-drawing characters, and coloured through colour pairs made on first use. The cursor's
 * visibility and DECSCUSR shape are sent only when they change. While the terminal is under 80 x
 * 25, a wrapped notice replaces the screen, and fullRedraw_ makes the next Present that fits draw
 * every cell.
 */
#include "CursesDrawing.h"

// Must be defined before curses.h so that the wide-character calls, setcchar and mvadd_wch, are
// declared.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Cp437.h"
#include "CursesOutput.h"

namespace clubdex {
namespace {

// DECSCUSR styles.
constexpr int kSteadyBlock = 2;
constexpr int kSteadyUnderline = 4;

int CursorStyle(const CursorState& cursor) {
  // Start 0 to stop 7 covers 8 lines and gives a block; start 6 to stop 7 covers 2 and gives an
  // underline.
  const int linesCovered = cursor.stopLine - cursor.startLine + 1;
  return linesCovered >= 7 ? kSteadyBlock : kSteadyUnderline;
}

// The terminal's line-drawing character (through acsc) for a glyph.
chtype LineDrawingCharacter(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::UpperLeft: return ACS_ULCORNER;
    case LineGlyph::UpperRight: return ACS_URCORNER;
    case LineGlyph::LowerLeft: return ACS_LLCORNER;
    case LineGlyph::LowerRight: return ACS_LRCORNER;
    case LineGlyph::Horizontal: return ACS_HLINE;
    case LineGlyph::Vertical: return ACS_VLINE;
    case LineGlyph::TeeRight: return ACS_LTEE;
    case LineGlyph::TeeLeft: return ACS_RTEE;
    case LineGlyph::TeeDown: return ACS_TTEE;
    case LineGlyph::TeeUp: return ACS_BTEE;
    case LineGlyph::Cross: return ACS_PLUS;
    case LineGlyph::LightShade: return ACS_BOARD;
    case LineGlyph::DarkShade: return ACS_CKBOARD;
    case LineGlyph::Block: return ACS_BLOCK;
    case LineGlyph::ArrowUp: return ACS_UARROW;
    case LineGlyph::ArrowDown: return ACS_DARROW;
    case LineGlyph::ArrowLeft: return ACS_LARROW;
    case LineGlyph::ArrowRight: return ACS_RARROW;
    case LineGlyph::Bullet: return ACS_BULLET;
    case LineGlyph::Diamond: return ACS_DIAMOND;
    case LineGlyph::LessEqual: return ACS_LEQUAL;
    case LineGlyph::GreaterEqual: return ACS_GEQUAL;
    case LineGlyph::Pi: return ACS_PI;
    case LineGlyph::None: break;
  }
  // LineGlyph::None, or any value not listed, draws as a question mark.
  return '?';
}

// How a code is drawn: its code page 437 glyph in UTF-8, else what the
// locale's narrow set has for it.
NarrowGlyph GlyphOf(unsigned char code, const std::optional<NarrowCharset>& narrow) {
  // With a narrow set, it alone decides and may return a line glyph; without one, the glyph is
  // never a line drawing.
  if (narrow) return narrow->Glyph(code);
  return {LineGlyph::None, Cp437ToUnicode(code)};
}

// Without 16 colours, bright foregrounds are the dark ones in bold; without
// colours at all, a background shows as reverse video.
attr_t AttributesFor(const Cell& cell) {
  // Bright foregrounds, 8 to 15, get bold only when fewer than 16 colours exist; with 16, the pair
  // itself carries the bright colour.
  if (has_colors()) return cell.foreground >= 8 && COLORS < 16 ? A_BOLD : A_NORMAL;
  return cell.background != 0 ? A_REVERSE : A_NORMAL;
}

// The PC palette in curses' numbering (curses has red = 1, blue = 4).
constexpr short kCursesColors[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::string NoticeText(int columns, int rows) {
  return "Clubdex needs a terminal of at least 80 x 25 (this one is " + std::to_string(columns) +
         " x " + std::to_string(rows) + "). Please enlarge it.";
}

// Breaks the text into lines of at most width characters at blanks.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (!text.empty() && width > 0) {
    // rfind from index width lets a blank just after a full line count: width 10 and "enlarge this
    // one" cut at 7, giving "enlarge" and then "this one".
    std::size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
    // With no blank to break at, or one only at the start, the line is cut hard at width
    // characters.
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, text.size());
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace

void CursesDrawing::StartColors() {
  if (has_colors()) start_color();
  // -1 marks a slot with no pair made yet; PairFor makes each one when it is first needed.
  pairs_.fill(-1);
}

bool CursesDrawing::TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

// A 30-row terminal gives (30 - 25) / 2 = 2, so the model's row 1 is drawn on curses row 2.
int CursesDrawing::TopRow() const { return std::max(0, (LINES - kScreenRows) / 2); }

int CursesDrawing::LeftColumn() const { return std::max(0, (COLS - kScreenColumns) / 2); }

void CursesDrawing::Present(const ScreenModel& screen) {
  // Comparing against model_ is allowed only when the terminal is known to show it.
  const ScreenModel* previous = model_ && !fullRedraw_ ? &*model_ : nullptr;
  if (TooSmall()) {
    // Sets fullRedraw_ so the first Present after the terminal grows draws every cell; the notice
    // is drawn only once until it is forgotten.
    fullRedraw_ = true;
    if (!noticeShown_) ShowTooSmallNotice();
  } else {
    Render(screen, previous);
  }
  // The model is kept even while the notice shows, so DrawAnew can draw it later.
  model_ = screen;
}

void CursesDrawing::DrawAnew() {
  fullRedraw_ = true;
  if (TooSmall()) {
    ShowTooSmallNotice();
  } else if (model_) {
    Render(*model_, nullptr);
  }
}

void CursesDrawing::PresentAgain() {
  fullRedraw_ = true;
  // A copy is passed because Present assigns model_ from its argument.
  if (model_) Present(ScreenModel(*model_));
}

void CursesDrawing::ForgetCursor() {
  // -1 matches no real setting, so the next PlaceCursor and ApplyCursorShape send their values
  // again.
  cursorVisible_ = -1;
  cursorStyle_ = -1;
}

void CursesDrawing::Render(const ScreenModel& screen, const ScreenModel* previous) {
  if (previous == nullptr) {
    erase();
    // clearok makes the next refresh repaint the whole terminal instead of trusting curses' record
    // of it.
    clearok(curscr, TRUE);
  }
  const bool cursorChanged = previous == nullptr || previous->Cursor() != screen.Cursor();
  const bool cellsChanged = DrawChangedCells(screen, previous);
  fullRedraw_ = false;
  noticeShown_ = false;
  // Nothing changed, so no refresh and no cursor string are sent.
  if (!cursorChanged && !cellsChanged) return;
  PlaceCursor(screen.Cursor());
  refresh();
  // The shape string is written after refresh, so it follows curses' own output.
  ApplyCursorShape(screen.Cursor());
}

// Every cell when there is no previous model.
bool CursesDrawing::DrawChangedCells(const ScreenModel& screen, const ScreenModel* previous) {
  bool changed = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      if (previous != nullptr && previous->At(row, column) == cell) continue;
      DrawCell(row, column, cell);
      changed = true;
    }
  }
  return changed;
}

void CursesDrawing::DrawCell(int row, int column, const Cell& cell) {
  const NarrowGlyph glyph = GlyphOf(cell.code, narrow_);
  const short pair = has_colors() ? PairFor(cell.foreground, cell.background) : 0;
  const attr_t attributes = AttributesFor(cell);
  // Model rows and columns count from 1, curses ones from 0, offset to the centred area.
  const int y = TopRow() + row - 1;
  const int x = LeftColumn() + column - 1;
  // The bottom right cell reports an error (the cursor cannot move past it)
  // but is drawn all the same.
  if (glyph.line != LineGlyph::None) {
    mvaddch(y, x,
            LineDrawingCharacter(glyph.line) | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
    return;
  }
  const wchar_t text[2] = {static_cast<wchar_t>(glyph.character), L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, pair, nullptr);
  mvadd_wch(y, x, &character);
}

short CursesDrawing::PairFor(int foreground, int background) {
  foreground &= 15;
  background &= 7;
  // Foreground 14 on background 1 uses slot 14 * 8 + 1 = 113; each of the 128 combinations gets
  // its pair once.
  short& pair = pairs_[foreground * 8 + background];
  if (pair >= 0) return pair;
  // Out of pairs: pair 0, the terminal's default, is used and the slot stays -1, so later calls
  // try again.
  if (nextPair_ >= COLOR_PAIRS) return 0;
  short curses = kCursesColors[foreground & 7];
  // With 16 colours, curses colours 8 to 15 are the bright forms of 0 to 7.
  if (foreground >= 8 && COLORS >= 16) curses = static_cast<short>(curses + 8);
  init_pair(nextPair_, curses, kCursesColors[background]);
  pair = nextPair_++;
  return pair;
}

void CursesDrawing::PlaceCursor(const CursorState& cursor) {
  const int visible = cursor.visible ? 1 : 0;
  // A hidden cursor is left wherever the last update put it, which saves a
  // cursor motion on every tick of the clock.
  leaveok(stdscr, visible ? FALSE : TRUE);
  // A hidden cursor is not moved at all.
  if (visible) move(TopRow() + cursor.row - 1, LeftColumn() + cursor.column - 1);
  if (visible != cursorVisible_) {
    curs_set(visible);
    cursorVisible_ = visible;
  }
}

// Through the terminal's DECSCUSR string (Ss), when it has one.
void CursesDrawing::ApplyCursorShape(const CursorState& cursor) {
  const int style = CursorStyle(cursor);
  if (style == cursorStyle_) return;
  const char* setShape = Capability("Ss");
  // Without Ss nothing is sent and cursorStyle_ stays as it was.
  if (setShape == nullptr) return;
  WriteToTerminal(tiparm(setShape, style));
  cursorStyle_ = style;
}

void CursesDrawing::ShowTooSmallNotice() {
  erase();
  clearok(curscr, TRUE);
  const auto lines = WrapWords(NoticeText(COLS, LINES), static_cast<std::size_t>(COLS));
  // Lines beyond the terminal's height are not drawn.
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
    mvaddstr(row, 0, lines[row].c_str());
  }
  curs_set(0);
  // Recorded so a later PlaceCursor that wants the cursor visible calls curs_set again.
  cursorVisible_ = 0;
  refresh();
  noticeShown_ = true;
}

}  // namespace clubdex
