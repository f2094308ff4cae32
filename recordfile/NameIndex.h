#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "BlankText.h"

namespace clubdex {

inline constexpr int kKeyLength = 25;
// Record numbers in the index are 16-bit signed.
inline constexpr int kMaxRecords = 32767;

struct IndexEntry {
  std::int16_t recordNumber = 0;
  std::array<char, kKeyLength> keyName{};

  std::string_view Key() const { return {keyName.data(), keyName.size()}; }
};

// The order of names, one for the index, the look-ups and so for the
// browser, the listings and the export. Each letter of the code page sorts
// with its plain capital, the plain letter before its accented forms (see
// CodePageLetters.h): ÅNGSTRÖM among the A's, MÜLLER just after MULLER.
// Names alike that far sort by their unsigned byte values. Every other code
// sorts by its value, so names of ASCII keep the order of their bytes
// (capitals before small letters, the blank before every printable
// character), and a prefix sorts before the longer text.
int CompareKeys(std::string_view a, std::string_view b);

// The first word of CompareKeys, the letters alone: each letter as the
// plain capital it sorts as, so that names differing only in accents, or in
// small and capital letters beyond ASCII, are alike (NUNEZ, NúÑEZ, NUÑEZ;
// MULLER, MÜLLER). The index sorted by CompareKeys is in this order too,
// its keys compared whole or without their trailing blanks, so a binary
// search by it reaches the first of the names alike. ASCII letters are not
// made alike: a small ASCII letter sorts after every capital, and names are
// typed and stored in capitals anyway.
int CompareLetters(std::string_view a, std::string_view b);

// Whether name begins with start, letters compared as CompareLetters does.
bool StartsWithLetters(std::string_view name, std::string_view start);

// A name's bytes with each letter beyond ASCII as a name in capitals stores
// it (UpperCaseLetters): MüLLER as MÜLLER, NúÑEZ as NUÑEZ, as files written
// before those capitals were used hold them.
std::string NameIdentity(std::string_view name);

// Whether two names are one player's: the same NameIdentity. The accent of a
// capital still counts (MULLER is another player than MÜLLER), and so do
// small ASCII letters. Names alike this way are alike in CompareLetters.
bool SameName(std::string_view a, std::string_view b);

// The in-memory index of a record file: positions 1 to count, sorted by key.
class NameIndex {
 public:
  IndexEntry& operator[](int position) { return entries_[position - 1]; }
  const IndexEntry& operator[](int position) const { return entries_[position - 1]; }

  // Makes room for positions 1 to count.
  void Resize(int count) { entries_.resize(static_cast<std::size_t>(count)); }
  int Size() const { return static_cast<int>(entries_.size()); }

  void Set(int position, int recordNumber, std::span<const char> record);

  // Sorts positions 1 to count by key. Equal keys never trade places
  // directly in the diminishing-gap exchange sort, so their final order is a
  // property of that exact algorithm and files written elsewhere depend on
  // it; only where all keys differ is the order unique, and then a faster
  // way to it is taken: a binary insertion of the last entry into a sorted
  // rest, or a comparison sort of the whole.
  void Sort(int count);
  // The diminishing-gap exchange sort whose passes shrink to the last
  // exchange, always.
  void ExchangeSort(int count);

 private:
  bool InsertLastIntoDistinctSorted(int count);
  bool ComparisonSortIfDistinct(int count);

  std::vector<IndexEntry> entries_;
};

}  // namespace clubdex
