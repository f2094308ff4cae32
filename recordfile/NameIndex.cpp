#include "NameIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "CodePageLetters.h"

namespace clubdex {

namespace {

enum class Strength { Letters, Bytes };

// Each level, the letters, the accents and the bytes, is compared over the
// whole of both texts before the next: MULLERS sorts after MÜLLER.
template <typename Weight>
int CompareLevel(std::string_view a, std::string_view b, Weight weight) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = weight(static_cast<unsigned char>(a[i]));
    const auto y = weight(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int Collate(std::string_view a, std::string_view b, Strength strength) {
  // What the two have in common weighs the same at every level, so only the
  // rest counts. Where it starts with two ASCII codes, or one text ends, the
  // first level decides as the bytes do: the way of almost every comparison.
  const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (inA == a.end() || inB == b.end()) {
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  const auto x = static_cast<unsigned char>(*inA);
  const auto y = static_cast<unsigned char>(*inB);
  if (x < 0x80 && y < 0x80) return x < y ? -1 : 1;
  a.remove_prefix(static_cast<std::size_t>(inA - a.begin()));
  b.remove_prefix(static_cast<std::size_t>(inB - b.begin()));
  if (int order = CompareLevel(a, b, [](unsigned char c) { return NameWeightOf(c).letter; }); order != 0) {
    return order;
  }
  if (strength == Strength::Letters) return 0;
  if (int order = CompareLevel(a, b, [](unsigned char c) { return NameWeightOf(c).accent; }); order != 0) {
    return order;
  }
  return x < y ? -1 : 1;
}

}  // namespace

int CompareKeys(std::string_view a, std::string_view b) { return Collate(a, b, Strength::Bytes); }

int CompareLetters(std::string_view a, std::string_view b) { return Collate(a, b, Strength::Letters); }

bool StartsWithLetters(std::string_view name, std::string_view start) {
  return name.size() >= start.size() && CompareLetters(name.substr(0, start.size()), start) == 0;
}

namespace {

char IdentityCode(char code) {
  const auto byte = static_cast<unsigned char>(code);
  return byte < 0x80 ? code : static_cast<char>(CapitalOf(byte));
}

}  // namespace

std::string NameIdentity(std::string_view name) {
  std::string identity(name);
  std::ranges::transform(identity, identity.begin(), IdentityCode);
  return identity;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return IdentityCode(x) == IdentityCode(y); });
}

void NameIndex::Set(int position, int recordNumber, std::span<const char> record) {
  IndexEntry& entry = (*this)[position];
  entry.recordNumber = static_cast<std::int16_t>(recordNumber);
  std::copy_n(record.begin(), kKeyLength, entry.keyName.begin());
}

namespace {

bool KeyLess(const IndexEntry& a, const IndexEntry& b) { return CompareKeys(a.Key(), b.Key()) < 0; }

// The order of keys ends with their bytes: only keys of the same bytes are
// equal in it.
bool SameKey(const IndexEntry& a, const IndexEntry& b) {
  return std::memcmp(a.keyName.data(), b.keyName.data(), kKeyLength) == 0;
}

}  // namespace

// An append leaves positions 1 to count-1 sorted: when they rise strictly
// and the new key equals none of them, every sort gives the same order, so
// the new entry is placed by binary search. Equal keys anywhere leave the
// order to the exchange sort.
void NameIndex::Sort(int count) {
  if (count < 2) return;
  auto first = entries_.begin();
  auto rest = first + (count - 1);
  auto notRising = std::adjacent_find(first, rest, [](const IndexEntry& a, const IndexEntry& b) {
    return !KeyLess(a, b);
  });
  if (notRising == rest) {
    if (!InsertLastIntoDistinctSorted(count)) ExchangeSort(count);
    return;
  }
  if (SameKey(notRising[0], notRising[1]) || !ComparisonSortIfDistinct(count)) ExchangeSort(count);
}

// Positions 1 to count-1 rise strictly.
bool NameIndex::InsertLastIntoDistinctSorted(int count) {
  auto first = entries_.begin();
  auto last = first + (count - 1);
  auto place = std::lower_bound(first, last, *last, KeyLess);
  if (place != last && SameKey(*place, *last)) return false;
  std::rotate(place, last, last + 1);
  return true;
}

// The comparison sort runs on the index itself; the unsorted order is kept
// aside because the exchange sort must start from it when two keys are equal.
bool NameIndex::ComparisonSortIfDistinct(int count) {
  auto first = entries_.begin();
  auto last = first + count;
  std::vector<IndexEntry> unsorted(first, last);
  std::sort(first, last, KeyLess);
  if (std::adjacent_find(first, last, SameKey) == last) return true;
  std::copy(unsorted.begin(), unsorted.end(), first);
  return false;
}

void NameIndex::ExchangeSort(int count) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    int limit = count - gap;
    for (;;) {
      int lastSwap = 0;
      for (int j = 1; j <= limit; ++j) {
        IndexEntry& low = (*this)[j];
        IndexEntry& high = (*this)[j + gap];
        if (CompareKeys(low.Key(), high.Key()) > 0) {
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
