#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ExchangeFormat.h"

namespace clubdex {

// The format's columns by the keys of their names and aliases, made once: a
// header line may bring thousands of names to look up. A header names a
// column when the two are equal ignoring case, blanks and punctuation, or
// when it so names one of the column's aliases.
class ColumnKeys {
 public:
  explicit ColumnKeys(const ExchangeFormat& format);

  // The first column, in the format's order, that the header names; nullptr
  // for none.
  const ExchangeColumn* Named(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, const ExchangeColumn*>> keys_;
};

}  // namespace clubdex
