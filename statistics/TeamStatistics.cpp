#include "TeamStatistics.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "BlankText.h"
#include "CodePageLetters.h"
#include "NameIndex.h"

namespace clubdex {

namespace {

// How long a physical exam holds.
constexpr int kExamMonths = 12;

// What a restriction field holds when there is none, in capitals.
constexpr std::array<std::string_view, 7> kNoRestriction{"", "NONE", "NO", "N/A", "NA", "NIL", "-"};

std::string NameOf(const PlayerBuffer& player) { return ReadField(player, kPlayerName); }

bool IsEmpty(const PlayerBuffer& player, PlayerField field) { return TrimBlanks(FieldBytes(player, field)).empty(); }

// The leading number of the field, blanks before it skipped: an age of one
// or two digits, not 0.
std::optional<int> LeadingAge(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t digits = 0;
  int age = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    age = age * 10 + (text[digits++] - '0');
  }
  if (digits == 0 || digits > 2 || age == 0) return std::nullopt;
  return age;
}

StatisticsSection Ages(const std::vector<PlayerBuffer>& players) {
  std::map<int, StatisticsGroup> ages;
  StatisticsGroup unreadable("Age unreadable");
  for (const PlayerBuffer& player : players) {
    const std::string_view field = FieldBytes(player, kPlayerAgeHgtWgt);
    if (std::optional<int> age = LeadingAge(field)) {
      ages.try_emplace(*age, "Age " + std::to_string(*age)).first->second.Add(NameOf(player));
    } else {
      unreadable.Add(NameOf(player), field);
    }
  }
  std::vector<StatisticsGroup> groups;
  for (auto& [age, group] : ages) groups.push_back(std::move(group));
  groups.push_back(std::move(unreadable));
  StatisticsSection section = SectionOf("Players by age", groups);
  section.lines.insert(section.lines.begin(), "Players: " + std::to_string(players.size()));
  return section;
}

// The positions a field names: its words between blanks, commas and
// slashes, in capitals, each once.
std::set<std::string> PositionsNamed(std::string_view field) {
  std::set<std::string> positions;
  std::size_t at = 0;
  while (at < field.size()) {
    const std::size_t start = field.find_first_not_of(" ,/", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(field.find_first_of(" ,/", start), field.size());
    positions.insert(UpperCaseLetters(std::string(field.substr(start, end - start))));
    at = end;
  }
  return positions;
}

struct InNameOrder {
  bool operator()(const std::string& a, const std::string& b) const { return CompareKeys(a, b) < 0; }
};

StatisticsSection Positions(const std::vector<PlayerBuffer>& players) {
  std::map<std::string, StatisticsGroup, InNameOrder> positions;
  StatisticsGroup none("No position named");
  for (const PlayerBuffer& player : players) {
    const std::set<std::string> named = PositionsNamed(FieldBytes(player, kPositionsCanPlay));
    if (named.empty()) none.Add(NameOf(player));
    for (const std::string& position : named) {
      positions.try_emplace(position, position).first->second.Add(NameOf(player));
    }
  }
  std::vector<StatisticsGroup> groups;
  for (auto& [position, group] : positions) groups.push_back(std::move(group));
  groups.push_back(std::move(none));
  return SectionOf("Positions", groups);
}

StatisticsSection PhysicalExams(const std::vector<PlayerBuffer>& players, const CalendarDate& today) {
  const CalendarDate oldestValid = MonthsBefore(today, kExamMonths);
  StatisticsGroup due("Passed before " + ShortForm(oldestValid));
  StatisticsGroup missing("No date");
  StatisticsGroup unreadable("Date unreadable");
  for (const PlayerBuffer& player : players) {
    const std::string_view field = FieldBytes(player, kPassedPhysicalDate);
    if (TrimBlanks(field).empty()) {
      missing.Add(NameOf(player));
    } else if (std::optional<CalendarDate> passed = ReadDate(field, today.year); !passed) {
      unreadable.Add(NameOf(player), field);
    } else if (*passed < oldestValid) {
      due.Add(NameOf(player), field);
    }
  }
  return SectionOf("Physical exam due or missing", {due, missing, unreadable});
}

StatisticsSection EmergencyContacts(const std::vector<PlayerBuffer>& players) {
  StatisticsGroup neither("No emergency name or phone");
  StatisticsGroup noName("No emergency name");
  StatisticsGroup noPhone("No emergency phone");
  for (const PlayerBuffer& player : players) {
    const bool nameMissing = IsEmpty(player, kEmergencyName);
    const bool phoneMissing = IsEmpty(player, kEmergencyPhone);
    if (nameMissing && phoneMissing) {
      neither.Add(NameOf(player));
    } else if (nameMissing) {
      noName.Add(NameOf(player), FieldBytes(player, kEmergencyPhone));
    } else if (phoneMissing) {
      noPhone.Add(NameOf(player), FieldBytes(player, kEmergencyName));
    }
  }
  return SectionOf("No emergency contact", {neither, noName, noPhone});
}

bool NamesARestriction(std::string_view field) {
  std::string text = UpperCaseLetters(std::string(TrimBlanks(field)));
  if (!text.empty() && text.back() == '.') text.pop_back();
  return std::find(kNoRestriction.begin(), kNoRestriction.end(), text) == kNoRestriction.end();
}

StatisticsSection Restrictions(const std::vector<PlayerBuffer>& players) {
  StatisticsGroup restricted("With a restriction");
  for (const PlayerBuffer& player : players) {
    const std::string_view field = FieldBytes(player, kPhysicalRestrictions);
    if (NamesARestriction(field)) restricted.Add(NameOf(player), field);
  }
  return SectionOf("Restrictions on physical activity", {restricted});
}

// Names as a look-up compares them (CompareNames), their trailing blanks
// aside.
struct SameNameOrder {
  bool operator()(std::string_view a, std::string_view b) const {
    return CompareNames(TrimTrailingBlanks(a), TrimTrailingBlanks(b)) < 0;
  }
};

// The player's comment record of the latest date; nothing when no date
// reads as one.
const CommentEntry* Latest(const std::vector<const CommentEntry*>& records, int todaysYear) {
  const CommentEntry* latest = nullptr;
  std::optional<CalendarDate> latestDate;
  for (const CommentEntry* record : records) {
    std::optional<CalendarDate> date = ReadDate(record->date, todaysYear);
    if (date && (!latestDate || *latestDate < *date)) {
      latest = record;
      latestDate = date;
    }
  }
  return latest;
}

StatisticsSection Comments(const TeamRecords& team, const CalendarDate& today) {
  std::map<std::string_view, std::vector<const CommentEntry*>, SameNameOrder> byName;
  for (const CommentEntry& record : team.comments) byName[record.name].push_back(&record);
  StatisticsGroup none("No comment record");
  StatisticsGroup latest("Latest comments");
  StatisticsGroup unreadable("Comment date unreadable");
  std::set<std::string_view, SameNameOrder> onRoster;
  for (const PlayerBuffer& player : team.players) {
    const std::string name = NameOf(player);
    onRoster.insert(FieldBytes(player, kPlayerName));
    auto records = byName.find(name);
    if (records == byName.end()) {
      none.Add(name);
    } else if (const CommentEntry* record = Latest(records->second, today.year)) {
      latest.Add(name, record->date);
    } else {
      unreadable.Add(name, records->second.front()->date);
    }
  }
  StatisticsGroup strangers("Comment records of no player on the roster", "record");
  for (const CommentEntry& record : team.comments) {
    if (!onRoster.contains(record.name)) strangers.Add(record.name, record.date);
  }
  return SectionOf("Comments", {none, latest, unreadable, strangers});
}

}  // namespace

std::vector<StatisticsSection> TeamStatistics(const TeamRecords& team, const CalendarDate& today) {
  std::vector<StatisticsSection> sections(kStatisticsItemCount);
  sections[kAgesItem] = Ages(team.players);
  sections[kPositionsItem] = Positions(team.players);
  sections[kPhysicalExamItem] = PhysicalExams(team.players, today);
  sections[kEmergencyContactItem] = EmergencyContacts(team.players);
  sections[kRestrictionsItem] = Restrictions(team.players);
  sections[kCommentsItem] = Comments(team, today);
  return sections;
}

}  // namespace clubdex
