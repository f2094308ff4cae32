#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileIo.h"

namespace clubdex {

// Several files put in place together, as a restore of a backup puts back a
// team's data files: for any start that comes after, whatever stopped the
// swap, they are all the old ones or all the new ones.
//
// Each new file is first written whole beside its target, under
// SwapWorkPathFor, synced and read back, by the caller. Then a journal
// naming every target and what it is to hold (size and digest, or nothing)
// is made durable: the moment the swap takes effect. Then each work file is
// renamed over its target, or the target removed, and the journal goes. A
// start that finds the journal finishes those renames; work files that no
// journal speaks for are what a swap left before it took effect, and go.
struct SwapEntry {
  std::filesystem::path target;  // absolute, its links followed
  bool remove = false;           // the new set has no such file
  std::int64_t size = 0;         // of the new file
  std::uint64_t digest = 0;

  bool operator==(const SwapEntry&) const = default;
};

// The journal's text, with its own digest at the end; and back, nothing for
// a text that does not check out.
std::string SwapJournalText(const std::vector<SwapEntry>& entries);
std::optional<std::vector<SwapEntry>> ParseSwapJournal(std::string_view text);

// Takes effect by writing the journal, then puts every file in place. The
// work files must be written, synced and read back already.
void SwapFileSet(const std::filesystem::path& journal, const std::vector<SwapEntry>& entries,
                 FileIo& io = FileIo::System());

// Finishes the swap a journal speaks for, if there is one, and removes the
// work files of targets that none does. A journal that does not check out,
// or a work file that is not what it notes, is left alone and refused.
void FinishInterruptedSwap(const std::filesystem::path& journal, const std::vector<std::filesystem::path>& targets,
                           FileIo& io = FileIo::System());

}  // namespace clubdex
