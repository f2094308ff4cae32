#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "KeyedRecordFile.h"

namespace clubdex {

// Where a text field lies in a record.
struct FieldSpan {
  std::size_t offset;
  int width;
};

// The index position of the next record in name order after position,
// wrapping round and ending with the one at position itself, that holds text
// within one of its fields, letters compared as their plain capitals: small
// or capital, with an accent or without, alike (jose finds JOSÉ, muller
// MÜLLER). 0 when none does.
int NextPositionHolding(const KeyedRecordFile& records, int position, std::string_view text,
                        std::span<const FieldSpan> fields);

}  // namespace clubdex
