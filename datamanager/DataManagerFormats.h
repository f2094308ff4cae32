#pragma once

#include "ExchangeFormat.h"

namespace clubdex {

// The roster's and the comments' exchange formats as this program's
// commands use them: a line saying a file is in use names ClubdexD.
ExchangeFormat RosterFormatOfDataManager();
ExchangeFormat CommentsFormatOfDataManager();

}  // namespace clubdex
