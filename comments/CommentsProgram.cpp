/*
 * Ties the comments program together: its data file's parameters, the state built on them, what it
 * says of itself, and the run that hands the state, its comment buffer and its menu to the suite
 * shell.
 */
#include "CommentsProgram.h"

#include "ClubdexVersion.h"
#include "CommentsMenu.h"
#include "ProgramShell.h"
#include "SuiteFiles.h"

namespace clubdex {

RecordFileParams CommentsFileParams() {
  return RecordFileParams{
      .fileName = kCommentsDataFile,
      // The trailing blank shows in the messages: "ClubdexC.Dat  file".
      .dataFileName = "ClubdexC.Dat ",
      .recordLength = kCommentRecordLength,
      .probeForm = ProbeForm::Whole,
      .closeAllBeforeOpen = true,
  };
}

CommentsState::CommentsState(Console& console, const ProgramOptions& options)
    : ProgramState(console, options, "ClubdexC", CommentsFileParams()) {}

ProgramIdentity CommentsIdentity(std::span<const CommandLineMode> modes) {
  return {"ClubdexC", "Clubdex comments: keeps a team manager's dated comments on the players.",
          CLUBDEX_VERSION, modes};
}

void RunCommentsProgram(Console& console, const ProgramOptions& options) {
  // The state lives on this frame for the whole run, and the menu's lambdas hold references to it.
  CommentsState state(console, options);
  RunSuiteProgram(state, state.commentBuffer, CommentsMenu(state));
}

}  // namespace clubdex
