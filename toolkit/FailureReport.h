#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Console.h"

namespace clubdex {

class Failure;

// Runs a program's body. A failure that nothing handled ends it with the
// failure report (message, module, address, "Hit any key to return to
// system") and a non-zero exit status, a Ctrl+C at the line input likewise
// with "*Break*"; a refused start ends it with status 1; a termination signal
// ends it quietly. The module is the program's name in capitals (ClubdexM:
// CLUBDEXM). Every report and refusal is repeated as one line on standard
// error once the terminal is restored. closeFiles runs before the program
// ends either way.
void RunWithFailureReport(Console& console, std::string_view programName,
                          const std::function<void()>& body,
                          const std::function<void()>& closeFiles);

// Ends the program as a Ctrl+C at the line input does: "*Break*" instead of
// the message line.
[[noreturn]] void ReportBreak(Console& console, const std::function<void()>& closeFiles);

// The standard error line of a failure report: the program, the report's
// message and module, the file or printer involved and the system's reason,
// e.g. "ClubdexM: Disk full in module CLUBDEXM: PRINTER.TXT: No space left on
// device".
std::string FailureNote(std::string_view programName, const Failure& failure);

}  // namespace clubdex
