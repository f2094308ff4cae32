/*
 * Reads, shifts and prints month/day/year dates. ReadDate takes the numbers off the text one at a
 * time with TakeNumber, requires the second separator to match the first, widens a two-digit year
 * with FullYear, and refuses days the month lacks.
 */
#include "CalendarDate.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "BlankText.h"

namespace clubdex {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool IsSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

// The number of one or more digits (at most maxDigits) at the start of text,
// taken off it.
std::optional<int> TakeNumber(std::string_view& text, std::size_t maxDigits, std::size_t& digits) {
  digits = 0;
  int number = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    number = number * 10 + (text[digits] - '0');
    // Fails as soon as one digit too many is read, so "123" with maxDigits 2 gives nothing rather
    // than 12, and the text is left as it was.
    if (++digits > maxDigits) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return number;
}

// With todaysYear 2026, earliest is 1976 and the century base is 1900. So 76 gives 1976, and 75
// gives 1975, which is below earliest and becomes 2075.
int FullYear(int twoDigits, int todaysYear) {
  const int earliest = todaysYear - 50;
  int year = earliest - earliest % 100 + twoDigits;
  if (year < earliest) year += 100;
  return year;
}

}  // namespace

std::optional<CalendarDate> ReadDate(std::string_view text, int todaysYear) {
  text = TrimBlanks(text);
  std::size_t digits = 0;
  const std::optional<int> month = TakeNumber(text, 2, digits);
  if (!month || text.empty() || !IsSeparator(text.front())) return std::nullopt;
  const char separator = text.front();
  text.remove_prefix(1);
  const std::optional<int> day = TakeNumber(text, 2, digits);
  if (!day || text.empty() || text.front() != separator) return std::nullopt;
  text.remove_prefix(1);
  std::optional<int> year = TakeNumber(text, 4, digits);
  // Only two or four year digits are accepted, so "7/4/202" is refused, and nothing may follow the
  // year.
  if (!year || !text.empty() || (digits != 2 && digits != 4)) return std::nullopt;
  if (digits == 2) year = FullYear(*year, todaysYear);
  if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

CalendarDate MonthsBefore(const CalendarDate& date, int months) {
  // Counts months from year zero so the year carries over. For 03/15/2026 less 3 months:
  // 2026*12+2-3 is 24311, which gives year 2025 and month 11+1, so the result is 12/15/2025.
  const int monthsSinceYearZero = date.year * 12 + (date.month - 1) - months;
  CalendarDate earlier{monthsSinceYearZero / 12, monthsSinceYearZero % 12 + 1, date.day};
  earlier.day = std::min(date.day, DaysInMonth(earlier.year, earlier.month));
  return earlier;
}

std::string ShortForm(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, date.year % 100);
  return text;
}

}  // namespace clubdex
