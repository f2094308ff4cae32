#pragma once

#include <string>
#include <vector>

#include "CalendarDate.h"
#include "PlayerRecord.h"
#include "StatisticsSection.h"

namespace clubdex {

// A comment record as the statistics read it: its name and date fields,
// blank-padded as stored.
struct CommentEntry {
  std::string name;
  std::string date;
};

// What the statistics are made from: the players in name order, and the
// comment records in name order.
struct TeamRecords {
  std::vector<PlayerBuffer> players;
  std::vector<CommentEntry> comments;
};

// The sections, in this order, by the menu item that shows each.
enum StatisticsItem : int {
  kAgesItem,
  kPositionsItem,
  kPhysicalExamItem,
  kEmergencyContactItem,
  kRestrictionsItem,
  kCommentsItem,
  kStatisticsItemCount
};

// One statistic of the team on the given day. A field that a statistic
// cannot read is never guessed at: its players are counted and named in a
// group of their own ("Age unreadable: 2 players").
StatisticsSection TeamStatistic(const TeamRecords& team, StatisticsItem item, const CalendarDate& today);

// Every statistic, in the order of the items.
std::vector<StatisticsSection> TeamStatistics(const TeamRecords& team, const CalendarDate& today);

}  // namespace clubdex
