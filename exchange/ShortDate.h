#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clubdex {

// Which number comes first in a date written with slashes: the month, as
// the programs write dates, or the day, as much of the world does.
enum class SlashOrder { MonthFirst, DayFirst };

// A date written M/D/YYYY (D/M/YYYY when the day comes first), YYYY-MM-DD
// or D.M.YYYY (dots are always day first), as the MM/DD/YY the forms store;
// nothing for text that is not a day of the calendar in one of these forms.
std::optional<std::string> ShortDate(std::string_view text, SlashOrder order);

}  // namespace clubdex
