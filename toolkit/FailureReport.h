#pragma once

#include <functional>
#include <string_view>

#include "Console.h"

namespace clubdex {

// Runs a program's body. A failure that nothing handled ends it with the
// failure report (message, module, address, "Hit any key to return to
// system") and a non-zero exit status, a Ctrl+C at the line input likewise
// with "*Break*"; a termination signal ends it quietly.
// closeFiles runs before the program ends either way.
void RunWithFailureReport(Console& console, std::string_view moduleName,
                          const std::function<void()>& body,
                          const std::function<void()>& closeFiles);

// Ends the program as a Ctrl+C at the line input does: "*Break*" instead of
// the message line.
[[noreturn]] void ReportBreak(Console& console, const std::function<void()>& closeFiles);

}  // namespace clubdex
