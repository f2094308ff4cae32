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

}  // namespace clubdex
