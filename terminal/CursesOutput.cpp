/*
 * Thin wrappers over terminfo lookups, raw writes to standard output and the curses bell.
 */
#include "CursesOutput.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <unistd.h>

#include "SignalWatch.h"

namespace clubdex {

const char* Capability(const char* name) {
  char* text = tigetstr(name);
  // tigetstr gives -1 for a name that is not a string capability; that, like null, becomes null.
  return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

void WriteToTerminal(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

void WriteToTerminal(const char* text) {
  if (text != nullptr) WriteToTerminal(std::string_view(text));
}

void RingBell() { beep(); }

}  // namespace clubdex
