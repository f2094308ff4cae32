#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "FileIo.h"

namespace clubdex {

// Every player of the folder's roster, in name order, as one vCard each to
// target, written as an export is (ExportThrough): all or nothing, read
// back, the roster held meanwhile. Says why not on err and answers the exit
// status; cards gets how many were written.
int WriteContacts(const std::filesystem::path& directory, std::string_view target, int& cards, std::ostream& err,
                  FileIo& io = FileIo::System());

}  // namespace clubdex
