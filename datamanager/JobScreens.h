#pragma once

#include <filesystem>
#include <optional>
#include <functional>
#include <ostream>
#include <string_view>

#include "DataManagerProgram.h"

namespace clubdex {

// A job's first screen: its title, what it does on row 4, what to type on
// row 5, and a box asking for a file or folder. Nothing typed: nothing.
std::optional<std::filesystem::path> AskForPath(Console& console, std::string_view title, std::string_view about,
                                                std::string_view what, std::string_view prompt);

// Runs a command-like job on the team (RunOnTheTeam) and shows what it said.
void RunJobAndReport(DataManagerState& state, std::string_view title,
                     const std::function<int(std::ostream& out, std::ostream& err)>& job);

}  // namespace clubdex
