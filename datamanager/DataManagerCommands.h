#pragma once

#include <vector>

#include "CommandLine.h"

namespace clubdex {

// ClubdexD's work without the screens, on the team in the current folder:
// --vcard FILE, --sheet, --backup DIR and --restore-backup BACKUP-FOLDER.
std::vector<CommandLineMode> DataManagerModes();

}  // namespace clubdex
