#include "KeyedRecordFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "CodePageLetters.h"
#include "Cp437.h"
#include "RecordSupport.h"

namespace clubdex {
namespace {

using testing::Cp437;
using testing::MakeRecord;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr std::size_t kLength = 211;

RecordFileParams Params(ProbeForm probe) {
  return {"Data.Dat", "Data.Dat", kLength, probe, probe == ProbeForm::Whole};
}

class KeyedRecordFileTest : public ::testing::Test {
 protected:
  // Writes the named records in this order and opens and indexes the file.
  KeyedRecordFile& Load(const std::vector<std::string>& names, ProbeForm probe = ProbeForm::Trimmed) {
    std::string bytes;
    for (const std::string& name : names) bytes += MakeRecord(name, kLength, '.');
    WriteFileBytes(dir / "Data.Dat", bytes);
    file_.emplace(dir.Path(), Params(probe));
    file_->Open();
    file_->LoadIndex(buffer);
    return *file_;
  }

  std::vector<std::string> TrimmedKeys(const KeyedRecordFile& file) const {
    std::vector<std::string> keys;
    for (int i = 1; i <= file.RecordCount(); ++i) {
      keys.emplace_back(TrimTrailingBlanks(file.Index()[i].Key()));
    }
    return keys;
  }

  TempDir dir;
  std::string buffer = std::string(kLength, '?');
  std::optional<KeyedRecordFile> file_;
};

TEST_F(KeyedRecordFileTest, MissingFileIsCreatedEmpty) {
  KeyedRecordFile file(dir.Path(), Params(ProbeForm::Trimmed));
  file.Open();
  file.LoadIndex(buffer);
  EXPECT_EQ(file.RecordCount(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "Data.Dat"));
  EXPECT_EQ(std::filesystem::file_size(dir / "Data.Dat"), 0u);
}

TEST_F(KeyedRecordFileTest, PartialRecordIsNotCountedAndNextAppendWritesOverIt) {
  for (std::size_t size : {422u, 500u}) {
    SCOPED_TRACE(size);
    std::string bytes = MakeRecord("ONE", kLength) + MakeRecord("TWO", kLength);
    bytes.resize(size, 'z');
    WriteFileBytes(dir / "Data.Dat", bytes);
    KeyedRecordFile file(dir.Path(), Params(ProbeForm::Trimmed));
    file.Open();
    file.LoadIndex(buffer);
    EXPECT_EQ(file.RecordCount(), 2);

    std::string third = MakeRecord("THREE", kLength, '3');
    file.StoreNew(third);
    std::string after = ReadFileBytes(dir / "Data.Dat");
    ASSERT_EQ(after.size(), 3 * kLength);
    EXPECT_EQ(after.substr(0, 2 * kLength), bytes.substr(0, 2 * kLength));
    EXPECT_EQ(after.substr(2 * kLength), third);
    EXPECT_EQ(file.RecordCount(), 3);
  }
}

// ASCII by its bytes; éTOILE, from a file written before é had a capital,
// among the E's.
TEST_F(KeyedRecordFileTest, KeysSortByBytesAndAccentedLettersByTheirPlainLetter) {
  KeyedRecordFile& file = Load({"a", "\x82TOILE", "AB C", "B", "AB", "Zed", " LEADING", "F"});
  EXPECT_EQ(TrimmedKeys(file),
            (std::vector<std::string>{" LEADING", "AB", "AB C", "B", "\x82TOILE", "F", "Zed", "a"}));
  // Each entry still names its own record.
  for (int i = 1; i <= file.RecordCount(); ++i) {
    std::string record(kLength, 0);
    file.ReadRecord(file.Index()[i].recordNumber, record);
    EXPECT_EQ(record.substr(0, 25), std::string(file.Index()[i].Key()));
  }
}

TEST_F(KeyedRecordFileTest, IndexHoldsRecordNumbersAndBufferKeepsLastRecordRead) {
  KeyedRecordFile& file = Load({"TAYLOR", "ADAMS", "SMITH"});
  EXPECT_EQ(file.Index()[1].recordNumber, 2);
  EXPECT_EQ(file.Index()[2].recordNumber, 3);
  EXPECT_EQ(file.Index()[3].recordNumber, 1);
  EXPECT_EQ(buffer, MakeRecord("SMITH", kLength, '.'));
}

// Equal keys end up in the order this sort leaves them, which later screens
// show; the expected orders were worked out by hand from the algorithm.
TEST_F(KeyedRecordFileTest, EqualKeysKeepTheSortsOrder) {
  struct Case {
    std::vector<std::string> names;
    std::vector<int> recordNumbers;
  };
  const Case cases[] = {
      {{"SMITH", "SMITH"}, {1, 2}},
      {{"SMITH", "ADAMS", "SMITH"}, {2, 1, 3}},
      {{"B", "A", "B", "A"}, {2, 4, 1, 3}},
      {{"B", "B", "A", "A", "B"}, {3, 4, 1, 2, 5}},
      {{"C", "B", "A", "B", "C", "A"}, {3, 6, 4, 2, 1, 5}},  // B's swap places
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    KeyedRecordFile& file = Load(c.names);
    std::vector<int> numbers;
    for (int i = 1; i <= file.RecordCount(); ++i) numbers.push_back(file.Index()[i].recordNumber);
    EXPECT_EQ(numbers, c.recordNumbers);
  }
}

TEST_F(KeyedRecordFileTest, FindByNameIsAnExactBinarySearch) {
  struct Case {
    std::vector<std::string> names;  // already in key order
    ProbeForm probe;
    std::string sought;
    bool found;
    int position;
  };
  auto padded = [](std::string name) {
    name.resize(25, ' ');
    return name;
  };
  const Case cases[] = {
      {{"SMITH", "SMITHSON", "TAYLOR"}, ProbeForm::Trimmed, "SMITH", true, 1},
      {{"ADAMS", "SMITH", "SMITHSON"}, ProbeForm::Trimmed, "SMITH", true, 2},
      {{"ADAMS", "SMITH", "SMITHSON"}, ProbeForm::Trimmed, "SMITHSON", true, 3},
      {{"ADAMS", "SMITH", "SMITHSON"}, ProbeForm::Trimmed, "SMIT", false, 1},
      {{"ADAMS", "SMITH", "SMITHSON"}, ProbeForm::Trimmed, "SMITH  ", true, 2},
      {{"ADAMS", "SMITH", "SMITHSON"}, ProbeForm::Trimmed, "smith", false, 3},
      {{"ADAMS", "SMITH", "SMITHSON"}, ProbeForm::Trimmed, "", false, 1},
      {{"SMITH", "SMITHSON", "TAYLOR"}, ProbeForm::Whole, padded("SMITH"), true, 1},
      {{"SMITH", "SMITHSON", "TAYLOR"}, ProbeForm::Whole, "SMITH", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sought);
    KeyedRecordFile& file = Load(c.names, c.probe);
    std::string record(kLength, '?');
    EXPECT_EQ(file.FindByName(c.sought, record), c.found ? c.position : 0);
    if (c.found) {
      EXPECT_EQ(record, MakeRecord(std::string(TrimTrailingBlanks(c.sought)), kLength, '.'));
    } else {
      EXPECT_EQ(record, std::string(kLength, '?'));  // left as it was
    }
  }
}

// A name is found whether the file or the look-up holds its letters beyond
// ASCII small (as the form stored them before they had capitals) or in
// capitals, a letter without a capital in the code page as its plain
// capital; a name without the accent of a capital is another name, and is
// not found.
TEST_F(KeyedRecordFileTest, FindByNameTakesSmallAndCapitalLettersBeyondAsciiAlike) {
  struct Case {
    std::u32string_view stored;
    std::u32string_view sought;
    bool found;
  };
  const Case cases[] = {
      {U"MüLLER, JONAS", U"MÜLLER, JONAS", true},  {U"MüLLER, JONAS", U"MüLLER, JONAS", true},
      {U"MÜLLER, JONAS", U"MÜLLER, JONAS", true},  {U"MÜLLER, JONAS", U"MüLLER, JONAS", true},
      {U"MÜLLER, JONAS", U"MULLER, JONAS", false}, {U"MÜLLER, JONAS", U"MÜLLER", false},
      {U"åNGSTRöM, BO", U"ÅNGSTRÖM, BO", true},    {U"NúÑEZ, JOSé", U"NúñEZ, JOSÉ", true},
      {U"NúÑEZ, JOSÉ", U"NUÑEZ, JOSÉ", true},      {U"NUÑEZ, JOSÉ", U"NúÑEZ, JOSé", true},
      {U"NúÑEZ, JOSÉ", U"NUNEZ, JOSÉ", false},     {U"ÆSA", U"æSA", true},
  };
  for (ProbeForm probe : {ProbeForm::Trimmed, ProbeForm::Whole}) {
    for (const Case& c : cases) {
      const std::string stored = Cp437(c.stored);
      std::string sought = Cp437(c.sought);
      if (probe == ProbeForm::Whole) sought.resize(kKeyLength, ' ');
      SCOPED_TRACE(Cp437BytesToUtf8(stored) + " sought as " + Cp437BytesToUtf8(sought));
      KeyedRecordFile& file = Load({"ADAMS", stored, "NUNN", "SMITH", "ZED"}, probe);
      std::string record(kLength, '?');
      EXPECT_EQ(file.FindByName(sought, record) != 0, c.found);
      EXPECT_EQ(record, c.found ? MakeRecord(stored, kLength, '.') : std::string(kLength, '?'));
      // Found or not, the name sought sorts at the stored one: just below it
      // when not found.
      EXPECT_EQ(file.NearestPosition(sought), 2);
    }
  }
}

// Every key of a large file, with its letters in either case, is found where
// it stands in the index.
TEST_F(KeyedRecordFileTest, FindByNameFindsEveryKeyTypedInCapitals) {
  const std::string alphabet = "ABNS ," + Cp437(U"åÅäÄæÆáÉéèñÑüÜúÇçß");
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 7);
  std::vector<std::string> names;
  for (int i = 0; i < 600; ++i) {
    std::string name(1, 'A');
    for (int n = length(random); n > 0; --n) name.push_back(alphabet[letter(random)]);
    names.emplace_back(TrimTrailingBlanks(name));
  }
  for (ProbeForm probe : {ProbeForm::Trimmed, ProbeForm::Whole}) {
    KeyedRecordFile& file = Load(names, probe);
    for (int i = 1; i <= file.RecordCount(); ++i) {
      std::string sought = UpperCaseLetters(std::string(file.Index()[i].Key()));
      SCOPED_TRACE(Cp437BytesToUtf8(sought));
      if (probe == ProbeForm::Trimmed) sought = std::string(TrimTrailingBlanks(sought));
      const int found = file.FindByName(sought, buffer);
      ASSERT_NE(found, 0);
      EXPECT_TRUE(SameName(file.Index()[found].Key(), file.Index()[i].Key()));
      EXPECT_LE(found, i);  // the first of the name
      EXPECT_EQ(CompareLetters(file.Index()[file.NearestPosition(sought)].Key(), file.Index()[i].Key()), 0);
    }
  }
}

// The browsers' look-up: the name typed by its letters alone, its own bytes
// first among such names and the same name next; else the first name that
// begins with it; else none.
TEST_F(KeyedRecordFileTest, LookUpNameFindsTheNameByItsLettersOrItsStart) {
  const std::vector<std::u32string_view> stored = {
      U"ADAMS",        U"MÜLLER, JONAS", U"MüLLER", U"MULLER",   U"NúÑEZ, SOFíA",
      U"O'BRIEN, PAT", U"SMITH",         U"SMITHSON", U"VAN DER BERG, ANNA",
  };
  struct Case {
    std::u32string_view typed;
    std::u32string_view found;  // empty: none
  };
  const Case cases[] = {
      {U"MULLER", U"MULLER"},              {U"MÜLLER", U"MüLLER"},
      {U"MULLER, JONAS", U"MÜLLER, JONAS"}, {U"MULL", U"MULLER"},
      {U"NUNEZ", U"NúÑEZ, SOFíA"},         {U"NUÑEZ, SOFIA", U"NúÑEZ, SOFíA"},
      {U"O'BRIEN", U"O'BRIEN, PAT"},       {U"SMITH  ", U"SMITH"},
      {U"SMITHS", U"SMITHSON"},            {U"VAN DER B", U"VAN DER BERG, ANNA"},
      {U"OBRIEN", U""},                    {U"VAN DER BERGEN", U""},
      {U"ZED", U""},                       {U"AA", U""},
  };
  for (ProbeForm probe : {ProbeForm::Trimmed, ProbeForm::Whole}) {
    std::vector<std::string> names;
    for (std::u32string_view name : stored) names.push_back(Cp437(name));
    KeyedRecordFile& file = Load(names, probe);
    for (const Case& c : cases) {
      SCOPED_TRACE(Cp437BytesToUtf8(Cp437(c.typed)));
      const int position = file.LookUpName(Cp437(c.typed));
      if (c.found.empty()) {
        EXPECT_EQ(position, 0);
        continue;
      }
      ASSERT_NE(position, 0);
      EXPECT_EQ(Cp437BytesToUtf8(TrimTrailingBlanks(file.Index()[position].Key())), Cp437BytesToUtf8(Cp437(c.found)));
    }
  }
}

TEST_F(KeyedRecordFileTest, FindByNameOnEmptyIndexChangesNothing) {
  KeyedRecordFile& file = Load({});
  std::string record(kLength, '?');
  EXPECT_EQ(file.FindByName("SMITH", record), 0);
  EXPECT_EQ(file.LookUpName("SMITH"), 0);
  EXPECT_EQ(record, std::string(kLength, '?'));
}

TEST_F(KeyedRecordFileTest, StoringANewRecordIndexesAndResorts) {
  KeyedRecordFile& file = Load({"MILLER", "ADAMS"});
  bool noticed = false;
  EXPECT_EQ(file.StoreNew(MakeRecord("BAKER", kLength), [&] { noticed = true; }), 2);
  EXPECT_TRUE(noticed);
  EXPECT_EQ(TrimmedKeys(file), (std::vector<std::string>{"ADAMS", "BAKER", "MILLER"}));
  EXPECT_EQ(file.Index()[2].recordNumber, 3);
  std::string record(kLength, 0);
  EXPECT_TRUE(file.FindByName("BAKER", record));
}

TEST_F(KeyedRecordFileTest, IndexStopsAtTheSixteenBitLimit) {
  std::string bytes;
  bytes.reserve((kMaxRecords + 2) * kLength);
  for (int i = 0; i < kMaxRecords + 2; ++i) bytes += MakeRecord("P" + std::to_string(i), kLength);
  WriteFileBytes(dir / "Data.Dat", bytes);
  KeyedRecordFile file(dir.Path(), Params(ProbeForm::Trimmed));
  file.Open();
  file.LoadIndex(buffer);
  EXPECT_EQ(file.RecordCount(), kMaxRecords);
  EXPECT_FALSE(file.CanAppend());
}

// The lock's descriptor must not outlive an exec: a print command or a
// program handed over to would hold the file after this program ended.
TEST(KeyedRecordFileLockTest, TheLockIsClosedOnExec) {
  TempDir dir;
  for (bool forReading : {false, true}) {
    SCOPED_TRACE(forReading ? "shared" : "exclusive");
    KeyedRecordFile records(dir.Path(), RecordFileParams{.fileName = "DATA.DAT", .dataFileName = "DATA.DAT",
                                                         .recordLength = 30, .probeForm = ProbeForm::Whole,
                                                         .closeAllBeforeOpen = false});
    ASSERT_TRUE(forReading ? records.LockForReading() : records.Lock());
    int lockDescriptors = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path(), error) != dir.Path() / "DATA.DAT.lock") continue;
      ++lockDescriptors;
      const int fd = std::stoi(entry.path().filename().string());
      EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
    EXPECT_EQ(lockDescriptors, 1);
  }
}

}  // namespace
}  // namespace clubdex
