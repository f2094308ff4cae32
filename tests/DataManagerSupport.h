#pragma once

#include <array>
#include <string>

#include "PlayerRecord.h"

namespace clubdex::testing {

// A player record of code page 437 texts: the name, then the other fields
// in the order of PlayerField, as many as given.
template <std::size_t N>
std::string FullPlayer(const std::array<std::string, N>& fields) {
  static_assert(N <= kPlayerFieldCount);
  PlayerBuffer record;
  BlankPlayerRecord(record);
  for (std::size_t field = 0; field < N; ++field) StoreField(record, static_cast<PlayerField>(field), fields[field]);
  return std::string(record.begin(), record.end());
}

}  // namespace clubdex::testing
