#pragma once

#include <optional>

#include "NarrowCharset.h"

namespace clubdex {

// Chooses the character set the screen is drawn in and typed characters are
// read in: the locale's. A C or POSIX locale (nothing set) is upgraded to
// C.UTF-8. For a single-byte set other than UTF-8 (Latin-1 and the like) the
// set is returned, to draw and read through; UTF-8 gives none. A multibyte
// set other than UTF-8 is refused with TerminalRefused.
std::optional<NarrowCharset> SetUpTerminalLocale();

}  // namespace clubdex
