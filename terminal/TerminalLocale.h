#pragma once

namespace clubdex {

// Chooses the character set the screen is drawn in and typed characters are
// read in: the locale's, when it is UTF-8. A C or POSIX locale (nothing set)
// is upgraded to C.UTF-8. Any other character set is refused with
// TerminalRefused: code page 437's box drawing and symbols cannot be shown
// in it, and the programs would draw a garbled screen.
void SetUpTerminalLocale();

}  // namespace clubdex
