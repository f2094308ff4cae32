/*
 * Checks that StepToTicks keeps the date it is given and turns microseconds since midnight into a
 * time of day stepped down to whole ticks, so the hundredths can fall short of the exact time.
 */
#include "SystemClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace clubdex {
namespace {

TEST(SystemClock, TimeOfDayStepsDownToWholeTicks) {
  struct Case {
    std::int64_t microseconds;
    int hour, minute, second, hundredths;
  };
  // One tick lasts 54925.4 microseconds.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {54'925, 0, 0, 0, 0},
      {54'926, 0, 0, 0, 5},
      {1'000'000, 0, 0, 0, 98},
      {5'000'000, 0, 0, 4, 99},
      {3'600'000'000, 0, 59, 59, 97},
      {36'929'500'000, 10, 15, 29, 47},
      {86'399'999'999, 23, 59, 59, 96},
  };
  // For example, 1,000,000 µs holds 18 whole ticks (988,657.2 µs), so it reads 98 hundredths
  // rather than a full second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.microseconds);
    ClockReading reading = StepToTicks(2024, 2, 29, c.microseconds);
    EXPECT_EQ(reading.year, 2024);
    EXPECT_EQ(reading.month, 2);
    EXPECT_EQ(reading.day, 29);
    EXPECT_EQ(reading.hour, c.hour);
    EXPECT_EQ(reading.minute, c.minute);
    EXPECT_EQ(reading.second, c.second);
    EXPECT_EQ(reading.hundredths, c.hundredths);
  }
}

}  // namespace
}  // namespace clubdex
