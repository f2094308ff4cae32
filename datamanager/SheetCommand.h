#pragma once

#include <filesystem>
#include <ostream>

#include "FileIo.h"
#include "Printer.h"
#include "Terminal.h"

namespace clubdex {

// The game-day sheet of the folder's roster on printer, the roster held for
// reading meanwhile; says on out how many players it has, on err why not,
// and answers the exit status.
int PrintSheet(const std::filesystem::path& directory, Printer& printer, const ClockReading& today, std::ostream& out,
               std::ostream& err, FileIo& io = FileIo::System());

}  // namespace clubdex
