#pragma once

#include <string>
#include <string_view>

#include "PlayerRecord.h"

namespace clubdex {

// A stored name as a contact gives it: "ALVAREZ, MARIA" is the family name
// ALVAREZ and the given name MARIA, shown as MARIA ALVAREZ. A name without
// a comma cannot be told apart: it is shown whole and has no parts.
struct ContactName {
  std::string family;
  std::string given;
  std::string shown;
  bool hasParts = false;
};
ContactName ContactNameOf(std::string_view name);

// The roster's "City, State, and Zip code" as an address's parts, where it
// reads as a city, a two-letter state and a zip code ("Springfield IL 62704",
// "Springfield, IL 62704-1234"); otherwise all of it is the city.
struct PostalPlace {
  std::string locality;
  std::string region;
  std::string postalCode;
};
PostalPlace PostalPlaceOf(std::string_view cityStateZip);

// One player as a vCard 4.0 (RFC 6350) in UTF-8: the name, the home phone,
// the address, the emergency contact with its phone, the restrictions as a
// note; CR LF lines folded at 75 octets.
std::string PlayerVCard(const PlayerBuffer& record);

}  // namespace clubdex
