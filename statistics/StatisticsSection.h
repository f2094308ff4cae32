#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CountedText.h"

namespace clubdex {

// One statistic as it is shown, printed and reported: a heading over lines.
struct StatisticsSection {
  std::string heading;
  std::vector<std::string> lines;
};


// Players, or records, that share something: a count line ("Age 11: 2
// players") over one line for each.
class StatisticsGroup {
 public:
  // noun is what is counted, in the singular: "player" or "record".
  StatisticsGroup(std::string label, std::string_view noun = "player");

  // A name in its 25 columns, then detail, if any, after two blanks.
  void Add(std::string_view name, std::string_view detail = {});
  bool Empty() const { return entries_.empty(); }

  // The count line and the entries, indented by two, moved to the end of
  // lines; nothing when the group is empty.
  void MoveTo(std::vector<std::string>& lines) &&;

 private:
  std::string label_;
  std::string noun_;
  std::vector<std::string> entries_;
};

// The groups that are not empty, in order, as one section.
template <typename... Groups>
StatisticsSection SectionOf(std::string heading, Groups&&... groups) {
  StatisticsSection section{std::move(heading), {}};
  (std::move(groups).MoveTo(section.lines), ...);
  return section;
}

}  // namespace clubdex
