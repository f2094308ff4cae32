#pragma once

#include "DataManagerProgram.h"

namespace clubdex {

// Asks for a folder (a USB stick), backs the team up into a new dated
// folder there, and shows what was done and the backups found there.
void BackUpScreen(DataManagerState& state);

// Asks for a backup folder, or the folder that holds backups and then which
// one, and after a confirmation puts its files back, all or none.
void RestoreBackupScreen(DataManagerState& state);

}  // namespace clubdex
