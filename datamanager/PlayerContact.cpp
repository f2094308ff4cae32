/*
 * Turns one stored player record into a vCard. PlayerVCard reads the record's fields and converts
 * them from the IBM PC code page to UTF-8. It splits the name with ContactNameOf and the city line
 * with PostalPlaceOf. It then appends the card's lines in a fixed order, leaving out a line whose
 * fields are blank. The helpers in the unnamed namespace split text into words and recognise zip
 * and state codes for PostalPlaceOf.
 */
#include "PlayerContact.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "BlankText.h"
#include "ClubdexVersion.h"
#include "TextCoding.h"
#include "VCardText.h"

namespace clubdex {

namespace {

// Each pass trims and then cuts at the first space (or the end), so repeated blanks give no empty
// words and a blank text gives none.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = TrimBlanks(text)).empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

// Four or more digits, optionally followed by a dash and one or more digits: "62704" and
// "62704-1234" pass, "627" and "62704-" fail. all_of is true on an empty rest, hence the separate
// check that a dash has digits after it.
bool IsZipCode(std::string_view word) {
  const std::size_t dash = word.find('-');
  const std::string_view first = word.substr(0, dash);
  const std::string_view rest = dash == std::string_view::npos ? std::string_view{} : word.substr(dash + 1);
  auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  return first.size() >= 4 && digits(first) && digits(rest) && (dash == std::string_view::npos || !rest.empty());
}

// Exactly two uppercase letters: "IL" passes, "Il" and "ILL" do not.
bool IsStateCode(std::string_view word) {
  return word.size() == 2 &&
         std::all_of(word.begin(), word.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

// Rejoins the first count words with single spaces, so the original spacing is not kept.
std::string Joined(const std::vector<std::string_view>& words, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

// A field's stored text, blanks around it dropped, as UTF-8.
std::string FieldText(const PlayerBuffer& record, PlayerField field) {
  return Cp437ToUtf8(TrimBlanks(FieldBytes(record, field)));
}

void AddEmergencyContact(std::string& card, const std::string& name, const std::string& phone) {
  // Either half may be missing: a name alone gives only RELATED, and a phone alone gives a TEL
  // labelled just "Emergency".
  if (!name.empty()) AppendVCardLine(card, "RELATED;TYPE=emergency;VALUE=text:" + VCardEscaped(name));
  if (phone.empty()) return;
  // A second phone under the contact's name: the group ties the label to
  // it for the phones that show labels.
  AppendVCardLine(card, "EMERGENCY.TEL;TYPE=voice:" + VCardEscaped(phone));
  AppendVCardLine(card, "EMERGENCY.X-ABLABEL:" + VCardEscaped(name.empty() ? "Emergency" : "Emergency: " + name));
}

}  // namespace

ContactName ContactNameOf(std::string_view name) {
  name = TrimBlanks(name);
  const std::size_t comma = name.find(',');
  // Without a comma, family and given stay empty and hasParts is false, so PlayerVCard writes FN
  // but no N line.
  if (comma == std::string_view::npos) return {"", "", std::string(name), false};
  ContactName parts{std::string(TrimBlanks(name.substr(0, comma))), std::string(TrimBlanks(name.substr(comma + 1))),
                    "", true};
  // A comma with nothing after it, as in "ALVAREZ,", shows the family name alone, with no leading
  // space.
  parts.shown = parts.given.empty() ? parts.family : parts.given + " " + parts.family;
  return parts;
}

PostalPlace PostalPlaceOf(std::string_view cityStateZip) {
  std::vector<std::string_view> words = Words(cityStateZip);
  PostalPlace place;
  // The last two words must be a zip and a state, and a word must remain for the city.
  // "Springfield, IL 62704" gives "Springfield" (trailing comma dropped), IL and 62704. "IL 62704"
  // has only two words, so it stays whole as the city.
  if (words.size() >= 3 && IsZipCode(words.back()) && IsStateCode(words[words.size() - 2])) {
    place.postalCode = words.back();
    place.region = words[words.size() - 2];
    place.locality = Joined(words, words.size() - 2);
    if (!place.locality.empty() && place.locality.back() == ',') place.locality.pop_back();
    return place;
  }
  place.locality = Joined(words, words.size());
  return place;
}

std::string PlayerVCard(const PlayerBuffer& record) {
  // The name is not trimmed here as the other fields are, because ContactNameOf trims it itself.
  const ContactName name = ContactNameOf(Cp437ToUtf8(FieldBytes(record, kPlayerName)));
  const std::string street = FieldText(record, kStreetAdd);
  const PostalPlace place = PostalPlaceOf(FieldText(record, kCityStateZip));
  const std::string homePhone = FieldText(record, kHomePhone);
  const std::string restrictions = FieldText(record, kPhysicalRestrictions);
  std::string card;
  AppendVCardLine(card, "BEGIN:VCARD");
  AppendVCardLine(card, "VERSION:4.0");
  AppendVCardLine(card, "PRODID:-//Clubdex//ClubdexD " CLUBDEX_SHORT_VERSION "//EN");
  AppendVCardLine(card, "FN:" + VCardEscaped(name.shown));
  if (name.hasParts) AppendVCardLine(card, "N:" + VCardEscaped(name.family) + ";" + VCardEscaped(name.given) + ";;;");
  if (!homePhone.empty()) AppendVCardLine(card, "TEL;TYPE=home:" + VCardEscaped(homePhone));
  // ADR is written when either the street or the city is present; region and postal code may then
  // be empty parts.
  if (!street.empty() || !place.locality.empty()) {
    AppendVCardLine(card, "ADR;TYPE=home:;;" + VCardEscaped(street) + ";" + VCardEscaped(place.locality) + ";" +
                              VCardEscaped(place.region) + ";" + VCardEscaped(place.postalCode) + ";");
  }
  AddEmergencyContact(card, FieldText(record, kEmergencyName), FieldText(record, kEmergencyPhone));
  if (!restrictions.empty()) AppendVCardLine(card, "NOTE:" + VCardEscaped("Restrictions: " + restrictions));
  AppendVCardLine(card, "END:VCARD");
  return card;
}

}  // namespace clubdex
