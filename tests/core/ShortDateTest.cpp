/*
 * Tests that ShortDate turns written dates into MM/DD/YY under either SlashOrder. Only slash dates
 * depend on the order. The cases expect year-first dashed dates and dotted day-first dates to give
 * the same result under both orders.
 */
#include "ShortDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace clubdex {
namespace {

TEST(ShortDateTest, TheFormsADateIsWrittenInBecomeMMDDYY) {
  struct Case {
    const char* text;
    std::optional<std::string> monthFirst;
    std::optional<std::string> dayFirst;
  };
  // The refused cases include 25/12 read month first, 29 February in a non-leap year, month 13, a
  // zero month, two- or five-digit years, year-first slashes, dashes with the year last, extra
  // parts, a sign, inner spaces, words and the empty text.
  const std::vector<Case> cases{
      {"3/10/2026", "03/10/26", "10/03/26"},
      {"12/1/1999", "12/01/99", "01/12/99"},
      {"03/10/2026", "03/10/26", "10/03/26"},
      {"2026-03-10", "03/10/26", "03/10/26"},
      {"2026-3-9", "03/09/26", "03/09/26"},
      {"10.3.2026", "03/10/26", "03/10/26"},
      {"29.02.2024", "02/29/24", "02/29/24"},
      {"2000-01-31", "01/31/00", "01/31/00"},
      {"25/12/2026", std::nullopt, "12/25/26"},
      {"2/29/2026", std::nullopt, std::nullopt},
      {"13/13/2026", std::nullopt, std::nullopt},
      {"0/10/2026", std::nullopt, std::nullopt},
      {"3/10/26", std::nullopt, std::nullopt},
      {"3/10/20266", std::nullopt, std::nullopt},
      {"2026/03/10", std::nullopt, std::nullopt},
      {"3-10-2026", std::nullopt, std::nullopt},
      {"3/10/2026/1", std::nullopt, std::nullopt},
      {"+3/10/2026", std::nullopt, std::nullopt},
      {"3/ 10/2026", std::nullopt, std::nullopt},
      {"March 10, 2026", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShortDate(c.text, SlashOrder::MonthFirst), c.monthFirst);
    EXPECT_EQ(ShortDate(c.text, SlashOrder::DayFirst), c.dayFirst);
  }
}

}  // namespace
}  // namespace clubdex
