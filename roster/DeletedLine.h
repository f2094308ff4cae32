#pragma once

#include <array>
#include <string>

namespace clubdex {

// One line of DELETED.DTA: every field in double quotes, separated by
// commas, CR LF. A double quote inside a field, possible in a record from
// another machine, is doubled as RFC 4180 writes it, so that the line still
// reads back as the same fields.
std::string DeletedLine(const std::array<std::string, 12>& fields);

}  // namespace clubdex
