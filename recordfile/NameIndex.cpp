#include "NameIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace clubdex {

int CompareKeys(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  if (common > 0) {
    if (int order = std::memcmp(a.data(), b.data(), common); order != 0) return order;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

void NameIndex::Set(int position, int recordNumber, std::span<const char> record) {
  IndexEntry& entry = (*this)[position];
  entry.recordNumber = static_cast<std::int16_t>(recordNumber);
  std::copy_n(record.begin(), kKeyLength, entry.keyName.begin());
}

void NameIndex::Sort(int count) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    int limit = count - gap;
    for (;;) {
      int lastSwap = 0;
      for (int j = 1; j <= limit; ++j) {
        IndexEntry& low = (*this)[j];
        IndexEntry& high = (*this)[j + gap];
        if (std::memcmp(low.keyName.data(), high.keyName.data(), kKeyLength) > 0) {
          std::swap(low, high);
          lastSwap = j;
        }
      }
      if (lastSwap == 0) break;
      limit = lastSwap;
    }
  }
}

}  // namespace clubdex
