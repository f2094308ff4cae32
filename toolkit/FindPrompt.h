#pragma once

#include <span>

#include "Console.h"
#include "FindText.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// The browsers' F: asks for a text in a box on rows 21-23 and moves position
// to the next record holding it, or says that none does. An empty answer
// changes nothing.
void FindAndMove(Console& console, const KeyedRecordFile& records, int& position,
                 std::span<const FieldSpan> fields);

}  // namespace clubdex
