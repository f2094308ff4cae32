#pragma once

#include "ExchangeFormat.h"

namespace clubdex {

// The player record as exchange columns: the eleven fields under the names
// the add form shows, then Marked. DELETED.DTA lines hold the same columns
// in the same order.
ExchangeFormat PlayerExchangeFormat();

}  // namespace clubdex
