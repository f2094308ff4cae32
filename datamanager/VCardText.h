#pragma once

#include <string>
#include <string_view>

namespace clubdex {

// The text forms of a vCard 4.0 (RFC 6350).

// A text value with its backslashes, commas, semicolons and line ends
// escaped, as every text value and component must be.
std::string VCardEscaped(std::string_view utf8);

// Appends a content line ending in CR LF, folded so that no line is longer
// than 75 octets: each continuation line starts with one blank, and no
// UTF-8 character is split.
void AppendVCardLine(std::string& out, std::string_view line);

}  // namespace clubdex
