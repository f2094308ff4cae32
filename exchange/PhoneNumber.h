#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clubdex {

// A phone number too long for its field as one that fits width: ten digits
// written with blanks, parentheses, dots or hyphens between them as
// NNN-NNN-NNNN; any other as itself without its blanks, parentheses and
// dots, when that fits. Nothing when neither fits.
std::optional<std::string> FittedPhone(std::string_view text, std::size_t width);

}  // namespace clubdex
