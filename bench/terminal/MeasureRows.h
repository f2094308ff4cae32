#pragma once

// What the measurements of the built programs print: Markdown table rows of
// times taken on the steady clock.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace clubdex::bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline void Row(const std::string& what, const std::string& result) {
  std::printf("| %s | %s |\n", what.c_str(), result.c_str());
}

inline std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

inline double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace clubdex::bench
