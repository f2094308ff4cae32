#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ImportedRecords.h"
#include "NameIndex.h"

namespace clubdex {

// Builds the records of an exchange file one line at a time: stores the
// values, and notes every problem of a line, including a name given twice.
class RecordAssembler {
 public:
  RecordAssembler(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                  std::vector<ExchangeProblem>& problems);

  void Begin(int line);
  void Problem(std::string_view column, std::string_view what);
  // bytes are the column's final code page 437 text; longer than the field
  // is a problem, not a cut, told with the hint when there is one.
  void Store(const ExchangeColumn& column, std::string_view bytes, std::string_view hint = {});
  // Hands the record on if its line had no problem.
  void Finish();
  // Whether the file has given more problems than are worth listing: the
  // first time, a last problem says so, and the file should be read no
  // further, since the list would grow with it.
  bool TooManyProblems();

  int Line() const { return line_; }

 private:
  const ExchangeFormat& format_;
  std::string label_;
  RecordSink sink_;
  std::vector<ExchangeProblem>& problems_;
  const ExchangeColumn& nameColumn_;
  struct KeyHash {
    std::size_t operator()(const std::array<char, kKeyLength>& key) const {
      return std::hash<std::string_view>()(std::string_view(key.data(), key.size()));
    }
  };
  std::unordered_map<std::array<char, kKeyLength>, int, KeyHash> lineOfName_;
  std::string record_;
  int line_ = 0;
  bool failed_ = false;
  bool nameFailed_ = false;
  bool tooMany_ = false;
};

}  // namespace clubdex
