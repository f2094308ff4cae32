/*
 * Drives a program inside RunWithFailureReport, from the welcome frame to its end. Files open
 * while the welcome frame shows, and the menu starts after the first key. The cleanup closes the
 * files and abandons any print job. RunSuiteProgram fills this in for a program with one keyed
 * data file, and each menu drawn turns insert mode back on.
 */
#include "ProgramShell.h"

#include "FailureReport.h"
#include "OpenAndIndex.h"

namespace clubdex {

void RunSuiteShell(ProgramBasics& basics, const ProgramFiles& files, const MenuDefinition& menu,
                   const std::function<void()>& onMenuDrawn) {
  const MenuHooks hooks{.onDraw = onMenuDrawn, .closeFiles = files.close};
  RunWithFailureReport(
      basics.console, basics.programName,
      [&] {
        ShowWelcomeFrame(basics.console);
        files.open();
        WaitForKeyAtWelcome(basics.console);
        RunSuiteMenu(basics.console, basics.programs, menu, hooks);
      },
      [&] {
        files.close();
        // A job cut short by a failure or a signal ends with its command.
        basics.printer.AbandonJob();
      });
}

void RunSuiteProgram(ProgramState& state, std::span<char> recordBuffer, const MenuDefinition& menu) {
  const ProgramFiles files{
      .open = [&] { OpenAndIndex(state.console, state.records, recordBuffer); },
      .close = [&state] { state.records.Release(); },
  };
  RunSuiteShell(state, files, menu, [&state] { state.insertMode = true; });
}

}  // namespace clubdex
