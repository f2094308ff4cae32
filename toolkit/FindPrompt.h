#pragma once

#include <span>
#include <string>

#include "Console.h"
#include "FindText.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// How an F ended.
enum class FindEnd { NoMove, Found, WentRound };

// The browsers' F: asks for a text in a box on rows 21-23, offering the
// last text looked for, and moves position to the next record holding it,
// or says that none does. WentRound when the record found is not after the
// one shown: the search went past the last record. An empty answer changes
// nothing. lastText is the run's last text looked for.
FindEnd FindAndMove(Console& console, const KeyedRecordFile& records, int& position,
                    std::span<const FieldSpan> fields, std::string& lastText);

// Says, over the record found, that F went round to the first record.
void ShowSearchWentRound(Console& console);

}  // namespace clubdex
