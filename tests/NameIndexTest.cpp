/*
 * Checks that NameIndex::Sort puts entries in the same order as NameIndex::ExchangeSort, position
 * by position. It covers random keys with and without equal keys, and an index whose last entry
 * was appended behind an already sorted prefix. Each test builds a random index and copies it. It
 * then sorts one copy each way and compares record numbers and keys at positions 1 to count.
 * Record numbers are unique, so equal keys must also come out in the same relative order.
 */
#include "NameIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace clubdex {
namespace {

// Random keys from an alphabet and length range: few letters and short keys
// make equal keys likely, many letters and long keys make them all differ.
NameIndex RandomIndex(int count, int letters, int minLength, int maxLength, std::mt19937& random) {
  std::uniform_int_distribution<int> letter(0, letters - 1);
  std::uniform_int_distribution<int> length(minLength, maxLength);
  NameIndex index;
  // Positions run from 1 to count, so the index is sized before any Set.
  index.Resize(count);
  for (int i = 1; i <= count; ++i) {
    std::string key;
    for (int n = length(random); n > 0; --n) key.push_back(static_cast<char>('A' + letter(random)));
    // Keys are cut or padded with blanks to the fixed key width, so two keys are equal only if
    // their padded fields are.
    key.resize(kKeyLength, ' ');
    // The record number equals the position, which tells apart entries whose keys are equal.
    index.Set(i, i, key);
  }
  return index;
}

// In a sorted index equal keys are neighbours, so comparing each pair finds any duplicate; a count
// of 0 or 1 gives false.
bool HasEqualKeys(const NameIndex& sorted, int count) {
  for (int i = 2; i <= count; ++i) {
    if (sorted[i - 1].Key() == sorted[i].Key()) return true;
  }
  return false;
}

void ExpectSameEntries(const NameIndex& actual, const NameIndex& expected, int count) {
  for (int i = 1; i <= count; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    ASSERT_EQ(actual[i].recordNumber, expected[i].recordNumber);
    ASSERT_EQ(actual[i].Key(), expected[i].Key());
  }
}

// expectEqualKeys checks that the generated keys really hold duplicates, or none, as the case's
// name says; for example, one letter and length 1 makes both keys "A".
struct SortCase {
  const char* name;
  int count;
  int letters;
  int minLength;
  int maxLength;
  bool expectEqualKeys;
};

constexpr SortCase kSortCases[] = {
    {"empty", 0, 26, 8, 20, false},
    {"one", 1, 26, 8, 20, false},
    {"two equal", 2, 1, 1, 1, true},
    {"distinct, small", 234, 26, 8, 20, false},
    {"distinct, large", 5000, 26, 8, 20, false},
    {"many equal", 500, 2, 1, 3, true},
    {"a few equal among many", 3000, 26, 2, 3, true},
};

TEST(NameIndexSort, GivesTheExchangeSortsOrderEntryForEntry) {
  // A fixed seed makes the keys the same on every run, so the expectEqualKeys checks hold.
  std::mt19937 random(1234);
  for (const SortCase& sortCase : kSortCases) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(sortCase.name) + ", round " + std::to_string(round));
      NameIndex fast = RandomIndex(sortCase.count, sortCase.letters, sortCase.minLength, sortCase.maxLength, random);
      NameIndex exchangeSorted = fast;
      fast.Sort(sortCase.count);
      exchangeSorted.ExchangeSort(sortCase.count);
      ASSERT_EQ(HasEqualKeys(exchangeSorted, sortCase.count), sortCase.expectEqualKeys);
      ExpectSameEntries(fast, exchangeSorted, sortCase.count);
    }
  }
}

// An append puts the new entry last behind a sorted index; the re-sort must
// equal the exchange sort of exactly that state, whether the new key is new,
// equals a key already there, or lands among equal keys.
TEST(NameIndexSort, AfterAnAppendGivesTheExchangeSortsOrder) {
  std::mt19937 random(99);
  for (const SortCase& sortCase : kSortCases) {
    // An append needs a sorted prefix and a last entry, so at least two entries.
    if (sortCase.count < 2) continue;
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(sortCase.name) + ", round " + std::to_string(round));
      NameIndex fast = RandomIndex(sortCase.count, sortCase.letters, sortCase.minLength, sortCase.maxLength, random);
      // Only the first count-1 entries are sorted; entry count stays unsorted, as after an append.
      fast.ExchangeSort(sortCase.count - 1);
      NameIndex exchangeSorted = fast;
      fast.Sort(sortCase.count);
      exchangeSorted.ExchangeSort(sortCase.count);
      ExpectSameEntries(fast, exchangeSorted, sortCase.count);
    }
  }
}

TEST(NameIndexSort, AppendOfAKeyAlreadyThereKeepsTheExchangeSortsOrder) {
  std::mt19937 random(5);
  const int count = 1001;
  // Copies the first, a middle and the last key of the sorted 1000-entry prefix.
  for (int copied : {1, 500, 1000}) {
    SCOPED_TRACE("copy of position " + std::to_string(copied));
    NameIndex fast = RandomIndex(count, 26, 8, 20, random);
    fast.ExchangeSort(count - 1);
    std::string key(fast[copied].Key());
    // Overwrites the last entry with record number count and a key already in the index.
    fast.Set(count, count, key);
    NameIndex exchangeSorted = fast;
    fast.Sort(count);
    exchangeSorted.ExchangeSort(count);
    ExpectSameEntries(fast, exchangeSorted, count);
  }
}

}  // namespace
}  // namespace clubdex
