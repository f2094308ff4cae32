#pragma once

// Records as the data files store them, for tests that write a fixture or
// compare a file byte for byte.

#include <map>
#include <string>

namespace clubdex::testing {

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A comment record as stored: name, date and the given lines, blank-padded.
inline std::string Comment(const std::string& name, const std::string& date,
                           const std::map<int, std::string>& lines) {
  std::string bytes = Padded(name, 25) + Padded(date, 9);
  for (int line = 1; line <= 13; ++line) {
    auto found = lines.find(line);
    bytes += Padded(found == lines.end() ? "" : found->second, 70);
  }
  return bytes;
}

// A stored comment record with a date and a first comment line.
inline std::string Comment(const std::string& name, const std::string& date, const std::string& line1) {
  return Comment(name, date, std::map<int, std::string>{{1, line1}});
}

}  // namespace clubdex::testing
