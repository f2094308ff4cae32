#pragma once

#include "ExchangeFormat.h"

namespace clubdex {

// The comment record as exchange columns: PlayerName, Date, Line1 to Line13.
ExchangeFormat CommentExchangeFormat();

}  // namespace clubdex
