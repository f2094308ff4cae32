/*
 * Checks reading month/day/year text against a reference year of 2026, and stepping back whole
 * months, where a missing day falls to the month's last.
 */
#include "CalendarDate.h"

#include <gtest/gtest.h>

#include <optional>

namespace clubdex {
namespace {

TEST(CalendarDate, ReadsMonthDayAndYearOrNothing) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  };
  // A two-digit year lands from 50 years before to 49 after the reference year; the separators
  // must match, blanks around the date are allowed, and a year of three digits is refused.
  const Case cases[] = {
      {"02/20/26", CalendarDate{2026, 2, 20}},
      {" 2/3/2026 ", CalendarDate{2026, 2, 3}},
      {"12-31-25", CalendarDate{2025, 12, 31}},
      {"7.4.76", CalendarDate{1976, 7, 4}},  // 50 years before 2026
      {"7.4.75", CalendarDate{2075, 7, 4}},  // 49 after
      {"02/29/24", CalendarDate{2024, 2, 29}},
      {"02/29/00", CalendarDate{2000, 2, 29}},
      {"02/29/25", std::nullopt},
      {"04/31/26", std::nullopt},
      {"13/01/26", std::nullopt},
      {"00/10/26", std::nullopt},
      {"02/20/026", std::nullopt},
      {"02/20-26", std::nullopt},
      {"02/20/26x", std::nullopt},
      {"2026/02/20", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDate(c.text, 2026), c.date);
  }
}

TEST(CalendarDate, GoesBackWholeMonthsToTheLastDayThereIs) {
  struct Case {
    CalendarDate date;
    int months;
    CalendarDate earlier;
  };
  // 2028-02-29 back twelve months: 2027 has no 29 February, so the 28th is taken.
  const Case cases[] = {
      {{2026, 12, 12}, 12, {2025, 12, 12}},
      {{2028, 2, 29}, 12, {2027, 2, 28}},
      {{2026, 3, 31}, 1, {2026, 2, 28}},
      {{2026, 1, 15}, 1, {2025, 12, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShortForm(c.date));
    EXPECT_EQ(MonthsBefore(c.date, c.months), c.earlier);
  }
  // Month, day and year each in two zero-padded digits.
  EXPECT_EQ(ShortForm({2007, 3, 9}), "03/09/07");
}

}  // namespace
}  // namespace clubdex
