#pragma once

#include "PlayerRecord.h"
#include "Printer.h"

namespace clubdex {

// The eleven labelled field lines of a player, each from printer column 10,
// fields at full width; the deletion mark is not printed.
void PrintFieldBlock(Printer& printer, const PlayerBuffer& record);

// One player's record under its heading (17 printed lines).
void PrintPlayerLines(Printer& printer, const PlayerBuffer& record);

}  // namespace clubdex
