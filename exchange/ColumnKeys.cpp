#include "ColumnKeys.h"

#include <algorithm>
#include <cctype>

namespace clubdex {

namespace {

// Letters and digits only, in capitals: "Player's Age" and "PLAYERSAGE"
// are one header. Bytes beyond ASCII are letters of the UTF-8 text.
std::string HeaderKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte)) key += static_cast<char>(byte < 0x80 ? std::toupper(byte) : byte);
  }
  return key;
}

}  // namespace

ColumnKeys::ColumnKeys(const ExchangeFormat& format) {
  for (const ExchangeColumn& column : format.columns) {
    keys_.push_back({HeaderKey(column.name), &column});
    for (const std::string& alias : column.aliases) keys_.push_back({HeaderKey(alias), &column});
  }
}

const ExchangeColumn* ColumnKeys::Named(std::string_view name) const {
  const std::string key = HeaderKey(name);
  if (key.empty()) return nullptr;
  auto found = std::find_if(keys_.begin(), keys_.end(), [&](const auto& entry) { return entry.first == key; });
  return found == keys_.end() ? nullptr : found->second;
}

}  // namespace clubdex
