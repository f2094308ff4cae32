#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CommentsFixture.h"
#include "PlayerRecord.h"

namespace clubdex::testing {

using FieldTexts = std::initializer_list<std::pair<PlayerField, std::string_view>>;

// A player record with the given fields, the rest blank.
inline PlayerBuffer PlayerOf(FieldTexts fields) {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  for (const auto& [field, text] : fields) StoreField(record, field, text);
  return record;
}

// Records as the data file holds them, one after the other.
inline std::string FileOf(const std::vector<PlayerBuffer>& players) {
  std::string bytes;
  for (const PlayerBuffer& player : players) bytes.append(player.begin(), player.end());
  return bytes;
}

// A recent, a due and a missing physical exam, a player without an
// emergency contact, an unreadable age, and a name beyond ASCII.
inline void WriteTeam(const std::filesystem::path& folder) {
  WriteFileBytes(
      folder / "ClubdexM.Dat",
      FileOf({PlayerOf({{kPlayerName, "M\x9ALLER, MO"}, {kPlayerAgeHgtWgt, "11"}, {kEmergencyName, "Max M\x81ller"},
                        {kEmergencyPhone, "555-0140"}, {kPositionsCanPlay, "Pitcher"}, {kPassedPhysicalDate, "03/01/26"}}),
              PlayerOf({{kPlayerName, "BAKER, BO"}, {kPlayerAgeHgtWgt, "12"}, {kEmergencyName, "Bea Baker"},
                        {kEmergencyPhone, "555-0111"}, {kPositionsCanPlay, "Catcher"}, {kPassedPhysicalDate, "11/30/25"},
                        {kPhysicalRestrictions, "Asthma - inhaler"}}),
              PlayerOf({{kPlayerName, "COLE, CY"}, {kPlayerAgeHgtWgt, "tall"}, {kPositionsCanPlay, "Outfield"}}),
              PlayerOf({{kPlayerName, "ADAMS, AL"}, {kPlayerAgeHgtWgt, "11  4 ft 9  78 lb"}, {kEmergencyName, "Ann Adams"},
                        {kEmergencyPhone, "555-0100"}, {kPositionsCanPlay, "Pitcher, 1st base"},
                        {kPassedPhysicalDate, "02/20/26"}, {kPhysicalRestrictions, "None"}})}));
  WriteFileBytes(folder / "ClubdexC.Dat",
                          Comment("ZANE, ZED", "10/01/26", "Moved away.") + Comment("ADAMS, AL", "12/06/26", "Fine game."));
}

}  // namespace clubdex::testing
