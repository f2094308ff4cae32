#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace clubdex {

// One statistic as it is shown, printed and reported: a heading over lines.
struct StatisticsSection {
  std::string heading;
  std::vector<std::string> lines;
};

// "1 player", "2 players": a count and its noun.
std::string Counted(std::size_t count, std::string_view noun);

// Players, or records, that share something: a count line ("Age 11: 2
// players") over one line for each.
class StatisticsGroup {
 public:
  // noun is what is counted, in the singular: "player" or "record".
  StatisticsGroup(std::string label, std::string_view noun = "player");

  // A name in its 25 columns, then detail, if any, after two blanks.
  void Add(std::string_view name, std::string_view detail = {});
  bool Empty() const { return entries_.empty(); }

  // The count line and the entries, indented by two, at the end of lines.
  void AppendTo(std::vector<std::string>& lines) const;

 private:
  std::string label_;
  std::string noun_;
  std::vector<std::string> entries_;
};

// The groups that are not empty, in order, as one section.
StatisticsSection SectionOf(std::string heading, const std::vector<StatisticsGroup>& groups);

}  // namespace clubdex
