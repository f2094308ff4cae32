/*
 * Shows the welcome frame, opens and indexes the comments file while it shows, then waits for a
 * key.
 */
#include "CommentsStartUp.h"

#include "OpenAndIndex.h"
#include "SuiteShell.h"

namespace clubdex {

void ShowWelcomeAndIndex(CommentsState& state) {
  ShowWelcomeFrame(state.console);
  OpenAndIndex(state.console, state.records, state.commentBuffer);
  WaitForKeyAtWelcome(state.console);
}

}  // namespace clubdex
