/*
 * Collects one group's entries as indented lines, then moves them into a section's lines under a
 * label that carries their count.
 */
#include "StatisticsSection.h"

#include <iterator>

#include "BlankText.h"
#include "NameIndex.h"

namespace clubdex {

StatisticsGroup::StatisticsGroup(std::string label, std::string_view noun)
    : label_(std::move(label)), noun_(noun) {}

void StatisticsGroup::Add(std::string_view name, std::string_view detail) {
  name = TrimTrailingBlanks(name);
  detail = TrimTrailingBlanks(detail);
  std::string entry;
  entry.reserve(4 + kKeyLength + detail.size());
  entry.append(2, ' ').append(name);
  if (!TrimBlanks(detail).empty()) {
    // Pads the name to the key width so the details line up: two blanks, the name padded to
    // kKeyLength, two blanks, then the detail. A blank detail leaves the name alone on its line.
    entry.resize(2 + kKeyLength, ' ');
    entry.append(2, ' ').append(detail);
  }
  entries_.push_back(std::move(entry));
}

// An empty group adds nothing to the lines, not even its label.
void StatisticsGroup::MoveTo(std::vector<std::string>& lines) && {
  if (entries_.empty()) return;
  lines.push_back(label_ + ": " + Counted(entries_.size(), noun_));
  lines.insert(lines.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
  entries_.clear();
}

}  // namespace clubdex
