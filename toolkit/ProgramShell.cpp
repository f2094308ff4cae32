#include "ProgramShell.h"

#include "FailureReport.h"
#include "OpenAndIndex.h"

namespace clubdex {

void RunSuiteProgram(ProgramState& state, std::span<char> recordBuffer, const MenuDefinition& menu) {
  const MenuHooks hooks{
      .onDraw = [&state] { state.insertMode = true; },
      .closeFiles = [&state] { state.records.Release(); },
  };
  RunWithFailureReport(
      state.console, state.programName,
      [&] {
        ShowWelcomeFrame(state.console);
        OpenAndIndex(state.console, state.records, recordBuffer);
        WaitForKeyAtWelcome(state.console);
        RunSuiteMenu(state.console, state.programs, menu, hooks);
      },
      [&] {
        state.records.Release();
        // A job cut short by a failure or a signal ends with its command.
        state.printer.AbandonJob();
      });
}

}  // namespace clubdex
