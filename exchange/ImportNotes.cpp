/*
 * Collects an import's notes into the caller's vector, listing at most 1,000 and only counting,
 * per kind, those past the cap. Add and AddOnce share the cap through Full; AddLine ignores it yet
 * its lines still count toward it. Finish must come last, appending one tally line per kind that
 * overflowed.
 */
#include "ImportNotes.h"

#include <limits>

namespace clubdex {

namespace {

constexpr std::size_t kMaxNotes = 1000;

// What the line after the first 1,000 notes counts, by NoteKind.
constexpr std::string_view kMore[kNoteKinds] = {
    "values stored with the nearest letters",
    "dates stored as MM/DD/YY",
    "phone numbers made to fit",
    "values with their lines joined into one",
    "names with a ? that may stand for a letter",
};

}  // namespace

ImportNotes::ImportNotes(std::string_view label, std::vector<ExchangeProblem>& notes)
    : label_(label), notes_(notes) {}

bool ImportNotes::Full() const { return notes_.size() >= kMaxNotes; }

void ImportNotes::Add(NoteKind kind, int line, std::string_view column, std::string_view what) {
  if (Full()) {
    // The kind's value indexes unlisted_ and kMore alike, so the enum's order must match kMore's.
    ++unlisted_[static_cast<std::size_t>(kind)];
    return;
  }
  notes_.push_back({line, ProblemText(label_, line, column, what)});
}

void ImportNotes::AddOnce(NoteKind kind, int line, std::string_view column, std::string_view value,
                          std::string_view what) {
  std::string key(column);
  // The 0 byte keeps column "A" with value "BC" apart from column "AB" with value "C".
  key += '\0';
  key += value;
  if (listedOnce_.contains(key)) return;
  // Past the list only what was listed is remembered, or the set would grow
  // with the file.
  if (!Full()) listedOnce_.insert(std::move(key));
  Add(kind, line, column, what);
}

void ImportNotes::AddLine(int line, std::string text) { notes_.push_back({line, std::move(text)}); }

void ImportNotes::Finish() {
  for (std::size_t kind = 0; kind < kNoteKinds; ++kind) {
    if (unlisted_[kind] == 0) continue;
    // The largest line number sorts each tally after every real line.
    notes_.push_back({std::numeric_limits<int>::max(),
                      label_ + ": and " + std::to_string(unlisted_[kind]) + " more " + std::string(kMore[kind])});
  }
}

}  // namespace clubdex
