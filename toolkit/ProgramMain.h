#pragma once

#include <functional>

#include "CommandLine.h"
#include "Console.h"
#include "ProgramState.h"

namespace clubdex {

// What a program's main() does: answers the command line, then runs the
// program on the real terminal in the current directory, finding the suite's
// other programs beside itself and on PATH (see ProgramSearchDirectories).
int RunOnTerminal(int argc, char** argv, const ProgramIdentity& program,
                  const std::function<void(Console&, const ProgramOptions&)>& run);

}  // namespace clubdex
