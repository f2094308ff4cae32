/*
 * Rewrites a date written with slashes, dashes or dots as MM/DD/YY: Parts splits and orders the
 * text, Number takes each part only as digits of an allowed length, and std::chrono tests that
 * they form a real day.
 */
#include "ShortDate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

namespace clubdex {

namespace {

// The three parts of text between two separators, or nothing.
std::optional<std::array<std::string_view, 3>> ThreeParts(std::string_view text, char separator) {
  // Exactly two separators: a/b and a/b/c/d give nothing; an empty part passes here and Number
  // refuses it.
  const std::size_t first = text.find(separator);
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::array{text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// digits as a number, when it is one of shortest to longest digits.
std::optional<int> Number(std::string_view digits, std::size_t shortest, std::size_t longest) {
  if (digits.size() < shortest || digits.size() > longest) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int value = 0;
  // Only one to four digits reach from_chars, so the value fits an int unchecked.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::string TwoDigits(int number) { return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)}; }

struct Written {
  std::string_view year, month, day;
};

// The parts of text in the order its separator tells.
std::optional<Written> Parts(std::string_view text, SlashOrder order) {
  if (auto parts = ThreeParts(text, '/')) {
    const auto& [first, second, year] = *parts;
    // Only slashes follow order; dashes read year, month, day and dots day, month, year.
    return order == SlashOrder::MonthFirst ? Written{year, first, second} : Written{year, second, first};
  }
  if (auto parts = ThreeParts(text, '-')) return Written{(*parts)[0], (*parts)[1], (*parts)[2]};
  if (auto parts = ThreeParts(text, '.')) return Written{(*parts)[2], (*parts)[1], (*parts)[0]};
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ShortDate(std::string_view text, SlashOrder order) {
  const std::optional<Written> written = Parts(text, order);
  if (!written) return std::nullopt;
  const std::optional<int> year = Number(written->year, 4, 4);
  const std::optional<int> month = Number(written->month, 1, 2);
  const std::optional<int> day = Number(written->day, 1, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Refuses month 13, day 0 or February 29 outside a leap year: MonthFirst 13/2/2001 gives
  // nothing, DayFirst gives 02/13/01.
  if (!date.ok()) return std::nullopt;
  // Each of month, day and year mod 100 is 0 to 99 here, as TwoDigits needs.
  return TwoDigits(*month) + "/" + TwoDigits(*day) + "/" + TwoDigits(*year % 100);
}

}  // namespace clubdex
