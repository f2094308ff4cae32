#pragma once

#include <span>

#include "CommandLine.h"
#include "CommentRecord.h"
#include "ProgramState.h"

namespace clubdex {

// Parameters of the comments program's data file.
RecordFileParams CommentsFileParams();

// The comments program's state for one run.
struct CommentsState : ProgramState {
  CommentsState(Console& console, const ProgramOptions& options);

  CommentBuffer commentBuffer{};
  CommentTexts texts;
};

// What --help and --version say of the comments program, with its modes.
ProgramIdentity CommentsIdentity(std::span<const CommandLineMode> modes);

// Runs the comments program from its welcome screen to its end: the
// farewell, a hand-over, or the failure report. It ends through the
// terminal's Exit or Exec and does not return normally.
void RunCommentsProgram(Console& console, const ProgramOptions& options);

}  // namespace clubdex
