#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ImportedRecords.h"

namespace clubdex {

// What an import did to a value, or found in it, without refusing it.
enum class NoteKind { NearestLetters, ShortDate, FittedPhone, JoinedLines, QuestionMark };
inline constexpr std::size_t kNoteKinds = 5;

// The notes of an import, "FILE:LINE: COLUMN: what", listed up to the
// first 1,000 of the file; past them each kind is counted, and Finish adds
// one line per kind saying how many more there were, since the list would
// otherwise grow with the file.
class ImportNotes {
 public:
  ImportNotes(std::string_view label, std::vector<ExchangeProblem>& notes);

  void Add(NoteKind kind, int line, std::string_view column, std::string_view what);
  // Only the first time this column holds this value: a sign-up sheet
  // gives one date on every line.
  void AddOnce(NoteKind kind, int line, std::string_view column, std::string_view value, std::string_view what);
  // A note of the whole file (columns left out), never counted.
  void AddLine(int line, std::string text);
  void Finish();

 private:
  bool Full() const;

  std::string label_;
  std::vector<ExchangeProblem>& notes_;
  std::array<std::size_t, kNoteKinds> unlisted_{};
  std::set<std::string> listedOnce_;  // column, a 0 byte, then the value
};

}  // namespace clubdex
