#include "PlayerExchange.h"

#include "PlayerRecord.h"
#include "RosterProgram.h"

namespace clubdex {

namespace {

// "            PlayerName: " reads PlayerName.
std::string NameOnForm(std::string_view fieldName) {
  std::size_t first = fieldName.find_first_not_of(' ');
  std::size_t colon = fieldName.find(':');
  return std::string(fieldName.substr(first, colon - first));
}

// "         Date Joined Team: " reads Date Joined Team.
std::string LabelOnDisplay(std::string_view label) {
  std::size_t first = label.find_first_not_of(' ');
  std::size_t colon = label.rfind(':');
  return std::string(label.substr(first, colon - first));
}

ColumnKind KindOf(int field) {
  switch (field) {
    case kPlayerName:
      return ColumnKind::Name;
    case kDateSignedUp:
    case kPassedPhysicalDate:
      return ColumnKind::Date;
    case kHomePhone:
    case kEmergencyPhone:
      return ColumnKind::Phone;
    default:
      return ColumnKind::Text;
  }
}

}  // namespace

ExchangeFormat PlayerExchangeFormat() {
  ExchangeFormat format{RosterFileParams(), {}, "player", "on the roster"};
  for (int field = 0; field < kPlayerFieldCount; ++field) {
    const PlayerFieldLayout& layout = kPlayerFields[field];
    // The record display's labels are the headers a person copying the
    // form into a spreadsheet writes.
    format.columns.push_back(
        {NameOnForm(layout.fieldName), layout.offset, layout.width, KindOf(field), {LabelOnDisplay(layout.label)}});
  }
  format.columns.push_back({"Marked", kDeleteMarkOffset, 1, ColumnKind::Mark, {}});
  return format;
}

}  // namespace clubdex
