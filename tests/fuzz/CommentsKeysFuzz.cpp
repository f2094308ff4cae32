// The input is a key script for the whole comments program over a small valid
// comments file. Whatever is typed, the file holds whole records, at least as
// many as it started with, each under a name of its own, and no field holds
// a control code or a double quote: records are appended or edited in place.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "CommentRecord.h"
#include "CommentsProgram.h"
#include "ProgramFuzzSupport.h"

namespace clubdex::fuzz {
namespace {

constexpr std::size_t kMaxKeys = 4000;

struct SeedComment {
  const char* name;
  const char* date;
  const char* firstLine;
};

// "\x8E" is A with diaeresis in code page 437.
constexpr SeedComment kSeedComments[] = {
    {"CLARK, CAL", "03/04/26", "Fast on the bases."},
    {"ADAMS, ANN", "01/02/26", "Good arm; needs work at the plate."},
    {"\x8ERNI, ALF", "", ""},
};

std::string SeedFile() {
  std::string bytes;
  CommentTexts texts;
  for (const SeedComment& comment : kSeedComments) {
    CommentBuffer record;
    BlankCommentRecord(record, texts);
    StoreField(record, kPlayerNameField, comment.name);
    StoreField(record, kCommentDateField, comment.date);
    StoreField(record, CommentLineField(1), comment.firstLine);
    bytes.append(record.begin(), record.end());
  }
  return bytes;
}

bool IsControlCode(unsigned char code) { return code < 32 || code == 127; }

void CheckCommentsFile(const std::string& bytes, const std::string& seed) {
  Require(bytes.size() % kCommentRecordLength == 0,
          "ClubdexC.Dat is " + std::to_string(bytes.size()) + " bytes, not whole records");
  Require(bytes.size() >= seed.size(), "a record the program started with is gone");
  std::set<std::string> names;
  for (std::size_t start = 0; start < bytes.size(); start += kCommentRecordLength) {
    const std::string where = "record " + std::to_string(start / kCommentRecordLength + 1);
    for (std::size_t i = 0; i < kCommentRecordLength; ++i) {
      auto code = static_cast<unsigned char>(bytes[start + i]);
      Require(!IsControlCode(code) && code != '"',
              where + " holds byte " + std::to_string(code) + " at offset " + std::to_string(i));
    }
    Require(names.insert(bytes.substr(start, kKeyLength)).second, where + " has another record's name");
  }
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clubdex;
  using namespace clubdex::fuzz;
  static const std::string seedFile = SeedFile();

  RunOnKeys(data, size, kMaxKeys, "ClubdexC.Dat", seedFile, {"ClubdexM", "ClubdexD", "ClubdexS"},
            RunCommentsProgram, [&](const std::filesystem::path& dir) {
              CheckCommentsFile(ReadBytes(dir / "ClubdexC.Dat"), seedFile);
            });
  return 0;
}
