#pragma once

#include <string_view>

namespace clubdex {

// A terminfo string capability, or null when the terminal has none.
const char* Capability(const char* name);

// Straight to the terminal, after what curses has already flushed.
void WriteToTerminal(std::string_view bytes);
// The same for a capability; nothing for a missing one.
void WriteToTerminal(const char* text);

void RingBell();

}  // namespace clubdex
