#pragma once

#include <cstdint>

#include "Terminal.h"

namespace clubdex {

// The PC's clock ticks 1193182 / 65536 (about 18.2065) times a second.
inline constexpr std::int64_t kTickNumerator = 1193182;
inline constexpr std::int64_t kTickDenominator = 65536;

// The given date with the time of day stepped down to the last whole clock
// tick, in hours, minutes, seconds and (truncated) hundredths.
ClockReading StepToTicks(int year, int month, int day, std::int64_t microsecondsSinceMidnight);

// The local date and time of day from the system clock, stepped to ticks.
ClockReading ReadSystemClock();

}  // namespace clubdex
