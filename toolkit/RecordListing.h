#pragma once

#include <functional>
#include <span>
#include <string>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// What a listing shows and prints for each of its items, numbered from 1.
struct Listing {
  std::string_view stopHint;                                     // row 16
  std::function<std::string(int position, int count)> progress;  // row 10
  std::function<std::string(int position)> printing;             // row 23
  std::function<void(int position)> printItem;
};

// Prints items 1 to count, with the progress on the screen. An Esc typed
// before an item stops the listing there: false.
bool PrintEach(Console& console, int count, const Listing& listing);

// PrintEach over every record in name order, each read into record before
// listing.printItem prints it.
bool PrintEveryRecord(Console& console, const KeyedRecordFile& records, std::span<char> record,
                      const Listing& listing);

}  // namespace clubdex
