#include "StatisticsSection.h"

#include "BlankText.h"
#include "NameIndex.h"

namespace clubdex {

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

StatisticsGroup::StatisticsGroup(std::string label, std::string_view noun)
    : label_(std::move(label)), noun_(noun) {}

void StatisticsGroup::Add(std::string_view name, std::string_view detail) {
  std::string entry = "  " + std::string(TrimTrailingBlanks(name));
  if (!TrimBlanks(detail).empty()) {
    entry.resize(2 + kKeyLength, ' ');
    entry += "  " + std::string(TrimTrailingBlanks(detail));
  }
  entries_.push_back(std::move(entry));
}

void StatisticsGroup::AppendTo(std::vector<std::string>& lines) const {
  lines.push_back(label_ + ": " + Counted(entries_.size(), noun_));
  lines.insert(lines.end(), entries_.begin(), entries_.end());
}

StatisticsSection SectionOf(std::string heading, const std::vector<StatisticsGroup>& groups) {
  StatisticsSection section{std::move(heading), {}};
  for (const StatisticsGroup& group : groups) {
    if (!group.Empty()) group.AppendTo(section.lines);
  }
  return section;
}

}  // namespace clubdex
