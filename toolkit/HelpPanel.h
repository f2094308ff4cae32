#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Console.h"

namespace clubdex {

// A screen's keys as its help panel lists them, one line each.
using HelpLines = std::span<const std::string_view>;

// Where the help is asked for: F1 everywhere, and "?" too where no text is
// being typed (in a field "?" is a character like any other).
enum class HelpKeys { F1Only, F1OrQuestionMark };

bool AsksForHelp(std::string_view key, HelpKeys keys);

// Shows the lines in a framed panel over the work area until any key, then
// puts the screen back exactly as it was: cells, cursor and colours. At
// most kHelpPanelLines lines fit; the rest are left out.
inline constexpr std::size_t kHelpPanelLines = 12;
void ShowHelpPanel(Console& console, HelpLines lines);

// WaitKey for a screen with a help panel: F1, or "?", shows the panel and
// the wait goes on; any other key is left in LastKey.
void WaitKeyWithHelp(Console& console, HelpLines lines);

}  // namespace clubdex
