/*
 * Builds the team statistics sections from the player buffers and comment records. TeamStatistic
 * picks one builder per menu item. Each builder sorts players into StatisticsGroup objects and
 * moves the groups that are not empty into a StatisticsSection, in a fixed order. Fields are read
 * through FieldBytes and blank trimming. A field that does not parse puts its player into an
 * unreadable group, with the raw field as detail. Comments are matched to players through
 * NameIdentity of the trailing-trimmed name, so both sides must be keyed the same way.
 */
#include "TeamStatistics.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BlankText.h"
#include "CodePageLetters.h"
#include "NameIndex.h"

namespace clubdex {

namespace {

// How long a physical exam holds.
constexpr int kExamMonths = 12;

// What a restriction field holds when there is none, in capitals.
constexpr std::array<std::string_view, 7> kNoRestriction{"", "NONE", "NO", "N/A", "NA", "NIL", "-"};

std::string_view NameOf(const PlayerBuffer& player) { return FieldBytes(player, kPlayerName); }

// A field of blanks only counts as empty, so it is treated as missing.
bool IsEmpty(const PlayerBuffer& player, PlayerField field) { return TrimBlanks(FieldBytes(player, field)).empty(); }

// The leading number of the field, blanks before it skipped: an age of one
// or two digits, not 0.
std::optional<int> LeadingAge(std::string_view text) {
  // Blanks on both sides are trimmed, then digits are read up to the first non-digit: "
  // 12/4'10/80" gives 12.
  text = TrimBlanks(text);
  std::size_t digits = 0;
  int age = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    age = age * 10 + (text[digits++] - '0');
  }
  // No digit, three or more digits, or a value of 0 all give nothing: "0" and "123" give nothing,
  // while "7yrs" gives 7.
  if (digits == 0 || digits > 2 || age == 0) return std::nullopt;
  return age;
}

StatisticsSection Ages(const std::vector<PlayerBuffer>& players) {
  // Keyed by the int age, so groups come out in ascending number, 9 before 10, unlike a text sort.
  std::map<int, StatisticsGroup> ages;
  StatisticsGroup unreadable("Age unreadable");
  for (const PlayerBuffer& player : players) {
    const std::string_view field = FieldBytes(player, kPlayerAgeHgtWgt);
    if (std::optional<int> age = LeadingAge(field)) {
      auto group = ages.find(*age);
      // A group is created only for an age's first player, labelled like "Age 11" and counting
      // players.
      if (group == ages.end()) group = ages.emplace(*age, StatisticsGroup("Age " + std::to_string(*age))).first;
      group->second.Add(NameOf(player));
    } else {
      // The raw field goes along as detail so that the value that failed can be seen.
      unreadable.Add(NameOf(player), field);
    }
  }
  // Built with no groups so the total line can come first; the age groups and the unreadable group
  // are then moved in by hand.
  StatisticsSection section = SectionOf("Players by age");
  // The total counts every player, the unreadable ones included.
  section.lines.push_back("Players: " + std::to_string(players.size()));
  for (auto& [age, group] : ages) std::move(group).MoveTo(section.lines);
  std::move(unreadable).MoveTo(section.lines);
  return section;
}

// The positions a field names: its words between blanks, commas and
// slashes, in capitals, each once.
std::vector<std::string> PositionsNamed(std::string_view field) {
  std::vector<std::string> positions;
  std::size_t at = 0;
  while (at < field.size()) {
    const std::size_t start = field.find_first_not_of(" ,/", at);
    if (start == std::string_view::npos) break;
    // A last word that runs to the end of the field has no separator after it, so npos is clamped
    // to the size; a field of separators only ends the loop at the find above.
    const std::size_t end = std::min(field.find_first_of(" ,/", start), field.size());
    // Upper-casing before the duplicate check makes "pg, PG/sf" yield PG and SF, so a player lands
    // once in each group.
    std::string position = UpperCaseLetters(std::string(field.substr(start, end - start)));
    if (std::find(positions.begin(), positions.end(), position) == positions.end()) {
      positions.push_back(std::move(position));
    }
    at = end;
  }
  return positions;
}

StatisticsSection Positions(const std::vector<PlayerBuffer>& players) {
  // Few positions, many players: the groups are put in name order at the end.
  std::map<std::string, StatisticsGroup, std::less<>> positions;
  StatisticsGroup none("No position named");
  for (const PlayerBuffer& player : players) {
    const std::vector<std::string> named = PositionsNamed(FieldBytes(player, kPositionsCanPlay));
    if (named.empty()) none.Add(NameOf(player));
    for (const std::string& position : named) {
      // try_emplace builds the group, labelled with the position, only for its first player.
      positions.try_emplace(position, position).first->second.Add(NameOf(player));
    }
  }
  // Pointers into the map stay valid because nothing is inserted after this point; sorting them by
  // CompareKeys gives the shown order without rebuilding the map.
  std::vector<std::pair<const std::string, StatisticsGroup>*> inNameOrder;
  for (auto& position : positions) inNameOrder.push_back(&position);
  std::sort(inNameOrder.begin(), inNameOrder.end(),
            [](const auto* a, const auto* b) { return CompareKeys(a->first, b->first) < 0; });
  StatisticsSection section = SectionOf("Positions");
  for (auto* position : inNameOrder) std::move(position->second).MoveTo(section.lines);
  std::move(none).MoveTo(section.lines);
  return section;
}

StatisticsSection PhysicalExams(const std::vector<PlayerBuffer>& players, const CalendarDate& today) {
  // An exam passed on or after this date, twelve months back, still holds and lists nobody; only
  // an earlier one is due.
  const CalendarDate oldestValid = MonthsBefore(today, kExamMonths);
  StatisticsGroup due("Passed before " + ShortForm(oldestValid));
  StatisticsGroup missing("No date");
  StatisticsGroup unreadable("Date unreadable");
  for (const PlayerBuffer& player : players) {
    const std::string_view field = FieldBytes(player, kPassedPhysicalDate);
    // Blank fields are checked before ReadDate, so a missing date is never counted as unreadable.
    if (TrimBlanks(field).empty()) {
      missing.Add(NameOf(player));
    } else if (std::optional<CalendarDate> passed = ReadDate(field, today.year); !passed) {
      unreadable.Add(NameOf(player), field);
    } else if (*passed < oldestValid) {
      due.Add(NameOf(player), field);
    }
  }
  // The groups come out in this order, and empty ones add no lines; players whose exam still holds
  // appear nowhere.
  return SectionOf("Physical exam due or missing", due, missing, unreadable);
}

StatisticsSection EmergencyContacts(const std::vector<PlayerBuffer>& players) {
  StatisticsGroup neither("No emergency name or phone");
  StatisticsGroup noName("No emergency name");
  StatisticsGroup noPhone("No emergency phone");
  for (const PlayerBuffer& player : players) {
    const bool nameMissing = IsEmpty(player, kEmergencyName);
    const bool phoneMissing = IsEmpty(player, kEmergencyPhone);
    // Each player falls into at most one group; a player with both a name and a phone is not
    // listed.
    if (nameMissing && phoneMissing) {
      neither.Add(NameOf(player));
    } else if (nameMissing) {
      // The field that is present is shown as detail.
      noName.Add(NameOf(player), FieldBytes(player, kEmergencyPhone));
    } else if (phoneMissing) {
      noPhone.Add(NameOf(player), FieldBytes(player, kEmergencyName));
    }
  }
  return SectionOf("No emergency contact", neither, noName, noPhone);
}

bool NamesARestriction(std::string_view field) {
  std::string text = UpperCaseLetters(std::string(TrimBlanks(field)));
  // One trailing period is dropped, so "None." and "N/A." read as no restriction; a blank field
  // trims to the empty entry of kNoRestriction.
  if (!text.empty() && text.back() == '.') text.pop_back();
  // Any text not in the list counts as a restriction and is shown with its field.
  return std::find(kNoRestriction.begin(), kNoRestriction.end(), text) == kNoRestriction.end();
}

StatisticsSection Restrictions(const std::vector<PlayerBuffer>& players) {
  StatisticsGroup restricted("With a restriction");
  for (const PlayerBuffer& player : players) {
    const std::string_view field = FieldBytes(player, kPhysicalRestrictions);
    if (NamesARestriction(field)) restricted.Add(NameOf(player), field);
  }
  return SectionOf("Restrictions on physical activity", restricted);
}

// The player's comment record of the latest date; nothing when no date
// reads as one.
const CommentEntry* Latest(std::span<const CommentEntry> records, int todaysYear) {
  const CommentEntry* latest = nullptr;
  std::optional<CalendarDate> latestDate;
  for (const CommentEntry& record : records) {
    std::optional<CalendarDate> date = ReadDate(record.date, todaysYear);
    // Only a strictly later date replaces, so of two records on one date the first is kept;
    // records whose date does not read are skipped.
    if (date && (!latestDate || *latestDate < *date)) {
      latest = &record;
      latestDate = date;
    }
  }
  return latest;
}

// The comment records of each name, as the programs tell one player's name
// from another's (SameName): MüLLER from an older file is MÜLLER.
std::unordered_map<std::string, std::vector<CommentEntry>> CommentsByName(const std::vector<CommentEntry>& comments) {
  std::unordered_map<std::string, std::vector<CommentEntry>> byName;
  // Trailing blanks are trimmed before NameIdentity, so the stored padding does not separate two
  // names.
  for (const CommentEntry& record : comments) byName[NameIdentity(TrimTrailingBlanks(record.name))].push_back(record);
  return byName;
}

StatisticsSection Comments(const TeamRecords& team, const CalendarDate& today) {
  const std::unordered_map<std::string, std::vector<CommentEntry>> byName = CommentsByName(team.comments);
  StatisticsGroup none("No comment record");
  StatisticsGroup latest("Latest comments");
  StatisticsGroup unreadable("Comment date unreadable");
  StatisticsGroup strangers("Comment records of no player on the roster", "record");
  std::unordered_set<std::string> players;
  for (const PlayerBuffer& player : team.players) {
    const std::string_view name = FieldBytes(player, kPlayerName);
    // Two players of one name, from a file written elsewhere, share them.
    const std::string identity = NameIdentity(TrimTrailingBlanks(name));
    players.insert(identity);
    const auto records = byName.find(identity);
    if (records == byName.end()) {
      none.Add(name);
    } else if (const CommentEntry* record = Latest(records->second, today.year)) {
      latest.Add(name, record->date);
    } else {
      // The player has records, but no date among them reads; the first record's date is shown as
      // detail.
      unreadable.Add(name, records->second.front().date);
    }
  }
  // Each record of an unmatched name is listed on its own line and counted as a record, so a
  // stranger with three records adds three lines.
  for (const CommentEntry& record : team.comments) {
    if (!players.contains(NameIdentity(TrimTrailingBlanks(record.name)))) strangers.Add(record.name, record.date);
  }
  return SectionOf("Comments", none, latest, unreadable, strangers);
}

}  // namespace

StatisticsSection TeamStatistic(const TeamRecords& team, StatisticsItem item, const CalendarDate& today) {
  // Any value outside the six items, kStatisticsItemCount included, yields an empty section with
  // no heading and no lines.
  switch (item) {
    case kAgesItem:
      return Ages(team.players);
    case kPositionsItem:
      return Positions(team.players);
    case kPhysicalExamItem:
      return PhysicalExams(team.players, today);
    case kEmergencyContactItem:
      return EmergencyContacts(team.players);
    case kRestrictionsItem:
      return Restrictions(team.players);
    case kCommentsItem:
      return Comments(team, today);
    case kStatisticsItemCount:
      break;
  }
  return {};
}

std::vector<StatisticsSection> TeamStatistics(const TeamRecords& team, const CalendarDate& today) {
  std::vector<StatisticsSection> sections;
  // Relies on the items being numbered from 0 upward in the order the sections should appear.
  for (int item = 0; item < kStatisticsItemCount; ++item) {
    sections.push_back(TeamStatistic(team, static_cast<StatisticsItem>(item), today));
  }
  return sections;
}

}  // namespace clubdex
