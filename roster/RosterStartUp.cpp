/*
 * Shows the welcome frame, opens and indexes the player file under it, then waits for the first
 * key.
 */
#include "RosterStartUp.h"

#include "OpenAndIndex.h"
#include "SuiteShell.h"

namespace clubdex {

void ShowWelcomeAndIndex(RosterState& state) {
  ShowWelcomeFrame(state.console);
  OpenAndIndex(state.console, state.records, state.playerBuffer);
  WaitForKeyAtWelcome(state.console);
}

}  // namespace clubdex
