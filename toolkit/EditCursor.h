#pragma once

#include <optional>

#include "Console.h"

namespace clubdex {

// The cursor of both editors: a low bar in insert mode, a block in overwrite
// mode. visible is as SetCursorShape takes it.
inline void SetEditCursor(Console& console, std::optional<bool> visible, bool insertMode) {
  constexpr int kInsertStartLine = 11;
  constexpr int kOverwriteStartLine = 0;
  constexpr int kStopLine = 13;
  console.SetCursorShape(visible, insertMode ? kInsertStartLine : kOverwriteStartLine, kStopLine);
}

}  // namespace clubdex
