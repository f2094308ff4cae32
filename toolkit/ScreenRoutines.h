#pragma once

#include <cstdint>
#include <string_view>

#include "CodePageLetters.h"
#include "Console.h"

namespace clubdex {

// Character codes of the box-drawing glyphs (code page 437).
namespace glyph {
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleTeeRight = '\xCC';  // ╠
inline constexpr char kDoubleTeeLeft = '\xB9';   // ╣
inline constexpr char kDoubleTeeDown = '\xCB';   // ╦
inline constexpr char kDoubleTeeUp = '\xCA';     // ╩
}  // namespace glyph

enum class LineStyle { Single = 1, Double = 2, LightShade = 3, FullBlock = 4 };

void CenterText(Console& console, int row, std::string_view text);
void ClearRows(Console& console, int firstRow, int lastRow, int column, int width);
void ClearWorkArea(Console& console);
void DrawBox(Console& console, LineStyle style, int top, int left, int bottom, int right);
void DrawTripleFrame(Console& console, int top, int left, int bottom, int right);
void DrawTitleBanner(Console& console);
// Writes a screen title centred in the banner's middle panel (row 2, columns
// 19-62), over a blanked panel so that no letter of an earlier title stays.
// A title that fits the 44 cells is written as given; a longer one loses its
// outer blanks and then, if still too long, the blanks between its spaced-out
// letters ("L I S T  A L L" becomes "LIST ALL"), so that it never reaches the
// dividers or the date and time.
void ShowTitle(Console& console, std::string_view title);
// Waits for a key, keeping the date and time on row 2 running; the key is
// left in LastKey with a-z upper-cased, in both of its characters, and no
// other code changed: the second character of a key is a scan code, where
// 129 is Alt+0, not ü.
void WaitKey(Console& console);
// The banner's date and time as WaitKey keeps them, drawn where the cursor
// and colours of an editor must stay as they are; nothing is drawn while
// they show already.
void ShowClockKeepingCursor(Console& console);
// A framed message on rows 21-23 with a tone, answered by any key. Keys
// typed while the tone sounds are dropped (see DropKeysWhileToneSounds). The
// frame is 60 cells wide inside, wider for a longer message (up to 76).
void ShowMessage(Console& console, std::string_view message);
void Pause(Console& console, std::int32_t seconds);

}  // namespace clubdex
