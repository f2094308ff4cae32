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

}  // namespace

ExchangeFormat PlayerExchangeFormat() {
  ExchangeFormat format{RosterFileParams(), {}, "players"};
  for (int field = 0; field < kPlayerFieldCount; ++field) {
    const PlayerFieldLayout& layout = kPlayerFields[field];
    format.columns.push_back({NameOnForm(layout.fieldName), layout.offset, layout.width,
                              field == kPlayerName ? ColumnKind::Name : ColumnKind::Text});
  }
  format.columns.push_back({"Marked", kDeleteMarkOffset, 1, ColumnKind::Mark});
  return format;
}

}  // namespace clubdex
