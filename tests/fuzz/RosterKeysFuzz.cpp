// The input is a key script for the whole roster program over a small valid
// player file. Whatever is typed, the files it leaves must still be sound:
// whole records whose fields hold no double quote and no control code, a
// delete mark of '*' or ' ', an export file of whole lines, no work files,
// no two players of one name, and every player either still in the file
// (perhaps under a new name) or exported.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ProgramFuzzSupport.h"
#include "PlayerRecord.h"
#include "RosterProgram.h"

namespace clubdex::fuzz {
namespace {

constexpr std::size_t kMaxKeys = 4000;
constexpr int kExportFieldCount = 12;

struct SeedPlayer {
  const char* name;
  const char* street;
  char mark;
};

// "\x8E" is A with diaeresis in code page 437.
constexpr SeedPlayer kSeedPlayers[] = {
    {"CLARK, CAL", "3 OAK AVE", ' '},
    {"ADAMS, ANN", "12 ELM ST", ' '},
    {"BROWN, BOB", "7 PINE RD", '*'},
    {"\x8ERNI, ALF", "", ' '},
};

std::string SeedFile() {
  std::string bytes;
  for (const SeedPlayer& player : kSeedPlayers) {
    PlayerBuffer record;
    BlankPlayerRecord(record);
    StoreField(record, kPlayerName, player.name);
    StoreField(record, kStreetAdd, player.street);
    StoreField(record, kHomePhone, "555-0100");
    SetDeleteMark(record, player.mark);
    bytes.append(record.begin(), record.end());
  }
  return bytes;
}

std::string Trimmed(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

bool IsStorableByte(unsigned char code) { return code >= 32 && code != 127 && code != '"'; }

// Checks every record and returns the names of the players in the file.
std::vector<std::string> CheckPlayerFile(const std::string& bytes) {
  Require(bytes.size() % kPlayerRecordLength == 0,
          "ClubdexM.Dat is " + std::to_string(bytes.size()) + " bytes, not whole records");
  std::vector<std::string> names;
  for (std::size_t start = 0; start < bytes.size(); start += kPlayerRecordLength) {
    const std::string where = "record " + std::to_string(start / kPlayerRecordLength + 1);
    for (const PlayerFieldLayout& field : kPlayerFields) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(field.width); ++i) {
        auto code = static_cast<unsigned char>(bytes[start + field.offset + i]);
        Require(IsStorableByte(code), where + " holds byte " + std::to_string(code) + " in " +
                                          std::string(field.fieldName));
      }
    }
    char mark = bytes[start + kDeleteMarkOffset];
    Require(mark == '*' || mark == ' ', where + " has delete mark byte " + std::to_string(mark));
    names.push_back(Trimmed(std::string_view(bytes).substr(start, kPlayerFields[kPlayerName].width)));
  }
  return names;
}

// Each line is twelve quoted fields separated by commas and ends in CR LF.
// Returns the first field (the name) of every line.
std::vector<std::string> CheckDeletedFile(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string where = "DELETED.DTA line " + std::to_string(names.size() + 1);
    for (int field = 0; field < kExportFieldCount; ++field) {
      if (field > 0) {
        Require(at < text.size() && text[at] == ',', where + ": no comma before field " +
                                                         std::to_string(field + 1));
        ++at;
      }
      Require(at < text.size() && text[at] == '"', where + ": field " + std::to_string(field + 1) +
                                                       " does not start with a quote");
      std::size_t closing = text.find('"', at + 1);
      Require(closing != std::string::npos, where + ": unterminated field");
      std::string value = text.substr(at + 1, closing - at - 1);
      for (unsigned char code : value) {
        Require(code >= 32 && code != 127, where + ": control code " + std::to_string(code));
      }
      if (field == 0) names.push_back(value);
      at = closing + 1;
    }
    Require(text.compare(at, 2, "\r\n") == 0, where + ": does not end in CR LF after 12 fields");
    at += 2;
  }
  return names;
}

// Whatever the keys did: every player is in the roster or in DELETED.DTA,
// both files well formed, no name twice, no purge file left behind.
void CheckRosterFolder(const std::filesystem::path& dir) {
  std::vector<std::string> kept = CheckPlayerFile(ReadBytes(dir / "ClubdexM.Dat"));
  std::vector<std::string> exported;
  if (std::filesystem::exists(dir / "DELETED.DTA")) {
    exported = CheckDeletedFile(ReadBytes(dir / "DELETED.DTA"));
  }
  Require(!std::filesystem::exists(dir / "CdxFILT.DAT"), "the purge's work file is left behind");
  Require(!std::filesystem::exists(dir / "CdxBOOK.BAK"), "the purge's backup is left behind");

  const std::set<std::string> names(kept.begin(), kept.end());
  Require(names.size() == kept.size(), "two players in ClubdexM.Dat have one name");
  // A player may have been renamed: players are counted, not named.
  Require(kept.size() + exported.size() >= std::size(kSeedPlayers), "a player is lost");
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clubdex;
  using namespace clubdex::fuzz;
  static const std::string seedFile = SeedFile();

  RunOnKeys(data, size, kMaxKeys, "ClubdexM.Dat", seedFile, {"ClubdexC", "ClubdexD", "StatisticsModule"},
            RunRosterProgram, CheckRosterFolder);
  return 0;
}
