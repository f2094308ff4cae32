#pragma once

#include <string>
#include <string_view>

#include "Console.h"

namespace clubdex {

// Reads one typed line after a prompt, with echo and line editing. In item
// form "? " follows the prompt and the answer is read as one item (quoted or
// up to a comma); an answer with more after the item gets "Redo from start"
// and the prompt again. Ctrl+C raises BreakRequested.
std::string ReadLine(Console& console, std::string_view prompt, bool itemForm = false);

// ReadLine for a prompt inside the frame of a form. What is typed stays on the
// prompt's row and ends by column 79: a key that would go further sounds the
// bell and is dropped. In item form a refused answer shows "Redo from start"
// on the message rows until the next answer, and the prompt is asked again on
// its own row, which is cleared first: nothing moves down or scrolls. A line
// is also held to maxLength characters, with the bell for each one beyond.
// An offered text stands on the line at first, the cursor after it: Enter
// takes it, an editing key edits it, and the first character typed
// replaces it.
std::string ReadLineInFrame(Console& console, std::string_view prompt, bool itemForm = false,
                            std::size_t maxLength = std::string::npos, std::string_view offered = {});

}  // namespace clubdex
