/*
 * Fits a phone number into width characters: exactly ten digits with only blanks, parentheses,
 * periods and hyphens around them become 555-123-4567. Otherwise blanks, parentheses and periods
 * are dropped and the rest kept if it fits, e.g. "+1 555 123 4567" becomes "+15551234567"; too
 * long still gives nullopt.
 */
#include "PhoneNumber.h"

#include <algorithm>

namespace clubdex {

namespace {

constexpr std::string_view kDropped = " ().";
constexpr std::size_t kNumberDigits = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBetweenDigits(char c) { return c == '-' || kDropped.find(c) != std::string_view::npos; }

}  // namespace

std::optional<std::string> FittedPhone(std::string_view text, std::size_t width) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), IsDigit);
  const bool onlyBetween =
      std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || IsBetweenDigits(c); });
  if (digits.size() == kNumberDigits && onlyBetween) {
    std::string grouped = digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
    // The grouped form is always 12 characters; a narrower width falls through to dropping.
    if (grouped.size() <= width) return grouped;
  }
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
               [](char c) { return kDropped.find(c) == std::string_view::npos; });
  if (kept.size() > width) return std::nullopt;
  return kept;
}

}  // namespace clubdex
