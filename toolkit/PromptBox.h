#pragma once

#include <string>
#include <string_view>

#include "Console.h"

namespace clubdex {

// Asks for a line in a box on rows 21-23: the prompt inside it, the hint
// on its lower edge, offered as the text the line starts with. What is
// typed fits the box; the box's rows are cleared after Enter.
std::string AskInBox(Console& console, std::string_view prompt, std::string_view hint,
                     std::string_view offered = {});

}  // namespace clubdex
