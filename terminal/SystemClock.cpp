#include "SystemClock.h"

#include <algorithm>
#include <ctime>

namespace clubdex {

ClockReading StepToTicks(int year, int month, int day, std::int64_t microsecondsSinceMidnight) {
  const std::int64_t ticks =
      microsecondsSinceMidnight * kTickNumerator / (kTickDenominator * 1'000'000);
  const std::int64_t hundredths = ticks * kTickDenominator * 100 / kTickNumerator;
  ClockReading reading;
  reading.year = year;
  reading.month = month;
  reading.day = day;
  reading.hour = static_cast<int>(hundredths / 360'000);
  reading.minute = static_cast<int>(hundredths / 6'000 % 60);
  reading.second = static_cast<int>(hundredths / 100 % 60);
  reading.hundredths = static_cast<int>(hundredths % 100);
  return reading;
}

ClockReading ReadSystemClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // From the broken-down local time, so that a daylight saving change moves
  // the time of day the way the wall clock does.
  const std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // A leap second (tm_sec 60) is held at the last microsecond of the day.
  const std::int64_t microseconds =
      std::min<std::int64_t>(seconds * 1'000'000 + now.tv_nsec / 1000, 86'400'000'000 - 1);
  return StepToTicks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, microseconds);
}

}  // namespace clubdex
