#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScreenModel.h"

namespace clubdex::testing {

// A fresh directory under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "clubdex-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A record of the given length whose first 25 bytes are name, blank-padded,
// and the rest filled with fill.
inline std::string MakeRecord(const std::string& name, std::size_t length, char fill = ' ') {
  std::string record = name.substr(0, 25);
  record.resize(25, ' ');
  record.resize(length, fill);
  return record;
}

// Row text without its trailing blanks.
inline std::string TrimmedRow(const ScreenModel& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Columns first..last (1-based) of a row.
inline std::string RowSpan(const ScreenModel& screen, int row, int first, int last) {
  return screen.RowText(row).substr(first - 1, last - first + 1);
}

}  // namespace clubdex::testing
