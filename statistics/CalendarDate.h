#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace clubdex {

struct CalendarDate {
  int year = 2000;
  int month = 1;
  int day = 1;

  auto operator<=>(const CalendarDate&) const = default;
};

// A date as the fields hold it: month, day and year in that order, apart by
// "/", "-" or ".", with blanks around it. A year of two digits is the year
// ending in them from 50 years before todaysYear to 49 after it. Nothing
// when the text is not such a date, or names no day of the calendar
// (02/30/26).
std::optional<CalendarDate> ReadDate(std::string_view text, int todaysYear);

// The same day months earlier, or the last day of that month where it has
// no such day (02/29/28 a year earlier is 02/28/27).
CalendarDate MonthsBefore(const CalendarDate& date, int months);

// MM/DD/YY, as the programs show a date.
std::string ShortForm(const CalendarDate& date);

}  // namespace clubdex
