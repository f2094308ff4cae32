#pragma once

#include "DataManagerProgram.h"

namespace clubdex {

// Asks for a file and writes every player there as a contact for a phone.
void WriteContactsScreen(DataManagerState& state);

}  // namespace clubdex
