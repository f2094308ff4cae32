#include "NameIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodePageLetters.h"
#include "RecordSupport.h"

namespace clubdex {
namespace {

// Random keys from the first letters of an alphabet and a length range: few
// letters and short keys make equal keys likely, many letters and long keys
// make them all differ.
NameIndex RandomIndex(int count, int letters, int minLength, int maxLength, std::mt19937& random,
                      std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ") {
  std::uniform_int_distribution<int> letter(0, letters - 1);
  std::uniform_int_distribution<int> length(minLength, maxLength);
  NameIndex index;
  index.Resize(count);
  for (int i = 1; i <= count; ++i) {
    std::string key;
    for (int n = length(random); n > 0; --n) key.push_back(alphabet[static_cast<std::size_t>(letter(random))]);
    key.resize(kKeyLength, ' ');
    index.Set(i, i, key);
  }
  return index;
}

// The index's sort as it was when keys were ordered by their bytes alone.
void ByteOrderExchangeSort(NameIndex& index, int count) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    int limit = count - gap;
    for (;;) {
      int lastSwap = 0;
      for (int j = 1; j <= limit; ++j) {
        if (std::memcmp(index[j].keyName.data(), index[j + gap].keyName.data(), kKeyLength) > 0) {
          std::swap(index[j], index[j + gap]);
          lastSwap = j;
        }
      }
      if (lastSwap == 0) break;
      limit = lastSwap;
    }
  }
}

int Sign(int value) { return (value > 0) - (value < 0); }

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
    if (sortCase.count < 2) continue;
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(sortCase.name) + ", round " + std::to_string(round));
      NameIndex fast = RandomIndex(sortCase.count, sortCase.letters, sortCase.minLength, sortCase.maxLength, random);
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
  for (int copied : {1, 500, 1000}) {
    SCOPED_TRACE("copy of position " + std::to_string(copied));
    NameIndex fast = RandomIndex(count, 26, 8, 20, random);
    fast.ExchangeSort(count - 1);
    std::string key(fast[copied].Key());
    fast.Set(count, count, key);
    NameIndex exchangeSorted = fast;
    fast.Sort(count);
    exchangeSorted.ExchangeSort(count);
    ExpectSameEntries(fast, exchangeSorted, count);
  }
}

// Keys of ASCII codes alone, control codes and small letters included, sort
// entry for entry as they did when the order was that of the bytes, equal
// keys included, both at start and after an append.
TEST(NameIndexSort, AsciiKeysKeepTheirByteOrder) {
  std::mt19937 random(437);
  std::string ascii(128, ' ');
  std::iota(ascii.begin(), ascii.end(), '\0');
  for (const SortCase& sortCase : kSortCases) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(sortCase.name) + ", round " + std::to_string(round));
      std::shuffle(ascii.begin(), ascii.end(), random);
      NameIndex bytes = RandomIndex(sortCase.count, sortCase.letters, sortCase.minLength, sortCase.maxLength,
                                    random, ascii);
      NameIndex fast = bytes;
      NameIndex exchangeSorted = bytes;
      ByteOrderExchangeSort(bytes, sortCase.count);
      fast.Sort(sortCase.count);
      exchangeSorted.ExchangeSort(sortCase.count);
      ASSERT_EQ(HasEqualKeys(bytes, sortCase.count), sortCase.expectEqualKeys);
      ExpectSameEntries(fast, bytes, sortCase.count);
      ExpectSameEntries(exchangeSorted, bytes, sortCase.count);

      if (sortCase.count < 2) continue;
      SCOPED_TRACE("after an append");
      NameIndex appended = RandomIndex(sortCase.count, sortCase.letters, sortCase.minLength,
                                       sortCase.maxLength, random, ascii);
      ByteOrderExchangeSort(appended, sortCase.count - 1);
      NameIndex appendedBytes = appended;
      appended.Sort(sortCase.count);
      ByteOrderExchangeSort(appendedBytes, sortCase.count);
      ExpectSameEntries(appended, appendedBytes, sortCase.count);
    }
  }
}

using testing::Cp437;

// Names in name order: accented letters among their plain letter, small and
// capital alike, ties by the bytes; ASCII by its bytes.
TEST(NameOrder, AccentedLettersSortAmongTheirPlainLetter) {
  const std::u32string_view glyphs[] = {
      U"ADAMS, JOHN", U"ALVAREZ", U"ÅNGSTRÖM, BO", U"ARNOLD", U"ASA", U"ÅSA", U"ÆSA",
      U"BAKER",       U"CARTER",  U"ÇELIK",        U"COOK",   U"ECK", U"ÉCLAIR",
      U"EDWARDS",     U"MULLER",  U"MüLLER",       U"MÜLLER", U"MÜLLER, JONAS",
      U"MULLERS",     U"NUNEZ",   U"NúÑEZ, JOSÉ",  U"NUNN",   U"SMITH", U"STRAND",
      U"STRAßE",      U"STRATTON", U"ZED",         U"Zed",    U"adams", U"½ ASH",
  };
  std::vector<std::string> names;
  for (std::u32string_view glyph : glyphs) names.push_back(Cp437(glyph));
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = 0; j < names.size(); ++j) {
      SCOPED_TRACE(Cp437BytesToUtf8(names[i]) + " against " + Cp437BytesToUtf8(names[j]));
      std::string padded = names[i], other = names[j];
      padded.resize(kKeyLength, ' ');
      other.resize(kKeyLength, ' ');
      const int expected = Sign(static_cast<int>(i) - static_cast<int>(j));
      ASSERT_EQ(Sign(CompareKeys(names[i], names[j])), expected);
      ASSERT_EQ(Sign(CompareKeys(padded, other)), expected);
    }
  }

  std::mt19937 random(18);
  for (int round = 0; round < 5; ++round) {
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    NameIndex index;
    index.Resize(static_cast<int>(shuffled.size()));
    for (int i = 1; i <= index.Size(); ++i) {
      shuffled[static_cast<std::size_t>(i - 1)].resize(kKeyLength, ' ');
      index.Set(i, i, shuffled[static_cast<std::size_t>(i - 1)]);
    }
    NameIndex exchangeSorted = index;
    index.Sort(index.Size());
    exchangeSorted.ExchangeSort(exchangeSorted.Size());
    for (int i = 1; i <= index.Size(); ++i) {
      SCOPED_TRACE("position " + std::to_string(i));
      const std::string expected = Cp437BytesToUtf8(names[static_cast<std::size_t>(i - 1)]);
      EXPECT_EQ(Cp437BytesToUtf8(TrimTrailingBlanks(index[i].Key())), expected);
      EXPECT_EQ(Cp437BytesToUtf8(TrimTrailingBlanks(exchangeSorted[i].Key())), expected);
    }
  }
}

// One code against another, all 65536 pairs: the same name only as itself or
// as the same capital beyond ASCII in a name (ü Ü, ú U, but not U Ü); alike
// in letters exactly when they sort as one letter; in the order of the bytes
// between ASCII codes; and the letters' order never against the index's.
TEST(NameOrder, CodesAreTheSameNameOnlyAsThemselvesOrTheirCapitalBeyondAscii) {
  const auto identity = [](int code) {
    const std::string text(1, static_cast<char>(code));
    return code < 0x80 ? text : UpperCaseLetters(text);
  };
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      SCOPED_TRACE(std::to_string(x) + " against " + std::to_string(y));
      const std::string a(1, static_cast<char>(x)), b(1, static_cast<char>(y));
      const bool sameName = identity(x) == identity(y);
      const bool sameLetter = NameWeightOf(static_cast<unsigned char>(x)).letter ==
                              NameWeightOf(static_cast<unsigned char>(y)).letter;
      const int keys = Sign(CompareKeys(a, b));
      const int letters = Sign(CompareLetters(a, b));
      ASSERT_EQ(SameName(a, b), sameName);
      ASSERT_EQ(NameIdentity(a) == NameIdentity(b), sameName);
      ASSERT_EQ(letters == 0, sameLetter);
      if (sameName) {
        ASSERT_EQ(letters, 0);
      }
      ASSERT_EQ(keys == 0, x == y);
      ASSERT_EQ(keys, -Sign(CompareKeys(b, a)));
      if (letters != 0) {
        ASSERT_EQ(letters, keys);
      }
      if (x < 0x80 && y < 0x80) {
        ASSERT_EQ(keys, Sign(x - y));
      }
    }
  }
}

// Random names of capitals, blanks and letters beyond ASCII in both cases:
// once sorted, the index is in the look-ups' order as well, whether the keys
// are compared whole or without their trailing blanks, so that a binary
// search finds every name.
TEST(NameOrder, SortedIndexIsInTheLookUpsOrder) {
  const std::string alphabet = "AEMNU ," + Cp437(U"ÅåÄäÆæáÉéèÑñÜüúÇçßΣσ");
  std::mt19937 random(1991);
  for (int letters : {3, 8, static_cast<int>(alphabet.size())}) {
    SCOPED_TRACE(std::to_string(letters) + " letters");
    std::string shuffled = alphabet;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    const int count = 2000;
    NameIndex index = RandomIndex(count, letters, 1, 6, random, shuffled);
    index.Sort(count);
    for (int i = 2; i <= count; ++i) {
      SCOPED_TRACE(Cp437BytesToUtf8(index[i - 1].Key()) + "|" + Cp437BytesToUtf8(index[i].Key()));
      ASSERT_LE(CompareLetters(index[i - 1].Key(), index[i].Key()), 0);
      ASSERT_LE(CompareLetters(TrimTrailingBlanks(index[i - 1].Key()), TrimTrailingBlanks(index[i].Key())), 0);
    }
  }
}

}  // namespace
}  // namespace clubdex
