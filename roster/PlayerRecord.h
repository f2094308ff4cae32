#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Console.h"
#include "KeyedRecordFile.h"

namespace clubdex {

// The player record: 211 bytes of fixed-width, blank-padded fields in code
// page 437, no gaps and no terminator.
inline constexpr std::size_t kPlayerRecordLength = 211;
using PlayerBuffer = std::array<char, kPlayerRecordLength>;

enum PlayerField : int {
  kPlayerName,
  kStreetAdd,
  kCityStateZip,
  kHomePhone,
  kPlayerAgeHgtWgt,
  kEmergencyName,
  kEmergencyPhone,
  kPositionsCanPlay,
  kDateSignedUp,
  kPassedPhysicalDate,
  kPhysicalRestrictions,
  kPlayerFieldCount
};

struct PlayerFieldLayout {
  std::size_t offset;
  int width;
  int row;                     // where the record shows it, from column 38
  std::string_view label;      // 36 wide, on the record display
  std::string_view fieldName;  // 24 wide, on the add form
};

inline constexpr std::array<PlayerFieldLayout, kPlayerFieldCount> kPlayerFields{{
    {0, 25, 5, "                       Player Name: ", "            PlayerName: "},
    {25, 25, 6, "                    Street Address: ", "             StreetAdd: "},
    {50, 25, 7, "         City, State, and Zip code: ", "          CityStateZip: "},
    {75, 12, 8, "                        Home Phone: ", "             HomePhone: "},
    {87, 20, 9, "  Player's Age, Height, and Weight: ", "       PlayerAgeHgtWgt: "},
    {107, 25, 10, "        Name to  Call in emergency: ", "         EmergencyName: "},
    {132, 12, 11, "             EmergencyPhone Number: ", "        EmergencyPhone: "},
    {144, 20, 12, "         Positions Player Can Play: ", "      PositionsCanPlay: "},
    {164, 8, 13, "                  Date Joined Team: ", "          DateSignedUp: "},
    {172, 8, 14, "         Date Passed Physical Exam: ", "    PassedPhysicalDate: "},
    {180, 30, 15, " Restrictions on Physical Activity: ", "  PhysicalRestrictions: "},
}};
inline constexpr std::size_t kDeleteMarkOffset = 210;
inline constexpr int kFieldColumn = 38;

// The field's whole fixed-width text.
std::string_view FieldBytes(const PlayerBuffer& record, PlayerField field);
// The field as read for editing or export: trailing blanks removed.
std::string ReadField(const PlayerBuffer& record, PlayerField field);
// Stores text, cut to the field's width or padded with blanks.
void StoreField(PlayerBuffer& record, PlayerField field, std::string_view text);

bool IsMarkedForDeletion(const PlayerBuffer& record);
void SetDeleteMark(PlayerBuffer& record, char mark);

void BlankPlayerRecord(PlayerBuffer& record);
// The record on rows 5-15 and, when marked, the deletion notice on row 19.
void ShowPlayerRecord(Console& console, const PlayerBuffer& record);
// The eleven field names on rows 5-15, for the add form.
void ShowFieldNames(Console& console);
// Twelve texts without trailing blanks: the name as its index entry holds it
// (indexKey), then the other fields and the deletion mark.
std::array<std::string, 12> ExportFields(const PlayerBuffer& record, std::string_view indexKey);

}  // namespace clubdex
