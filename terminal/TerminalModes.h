#pragma once

#include <string_view>

namespace clubdex {

// xterm's bracketed paste: the terminal wraps pasted text in CSI 200 ~ and
// CSI 201 ~, so that a paste reaches the program as text, never as keys.
// Terminals that do not know the mode ignore it. Every way out of the
// program's screen (exit, hand-over, suspend, a dying signal) writes the
// Off bytes; they are these fixed bytes so that a signal handler can too.
inline constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

}  // namespace clubdex
