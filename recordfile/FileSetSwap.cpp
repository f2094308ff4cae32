/*
 * Writes, parses and carries out the restore journal. SwapFileSet writes the journal under a work
 * name, verifies it, renames it into place and syncs the folder, which commits the swap;
 * FinishSwap then puts each entry in place and removes the journal. FinishInterruptedSwap drops an
 * uncommitted journal work file, finishes a committed journal, then clears the leftover swap work
 * files of the targets. PutInPlace gives the same end state when run again, so a swap stopped at
 * any entry can be finished by a later start.
 */
#include "FileSetSwap.h"

#include <sys/stat.h>


#include "Digest.h"
#include "Failure.h"
#include "FieldReader.h"
#include "FileFailure.h"
#include "FileOps.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// Matched byte for byte, newline included, at the start of any journal read back.
constexpr std::string_view kHeading = "Clubdex restore journal 1\n";

std::string EntryLine(const SwapEntry& entry) {
  const std::string target = entry.target.string();
  // A target of /d/TEAM.DAT with size 512 and digest 0x1f gives "put 512 1f 11 /d/TEAM.DAT"; the
  // length before the name lets the name hold spaces or newlines.
  const std::string named = std::to_string(target.size()) + " " + target + "\n";
  if (entry.remove) return "remove " + named;
  return "put " + std::to_string(entry.size) + " " + HexText(entry.digest) + " " + named;
}

// One entry line, to its end; nothing at anything else.
std::optional<SwapEntry> ReadEntry(FieldReader& reader) {
  SwapEntry entry;
  // A remove line carries no size or digest; both stay 0, as EntryLine leaves them out, so that
  // rebuilding the text matches.
  entry.remove = reader.Word("remove ");
  if (!entry.remove && (!reader.Word("put ") || !reader.Read(entry.size, ' ') || !reader.Read(entry.digest, ' ', 16))) {
    return std::nullopt;
  }
  std::size_t length = 0;
  std::string target;
  if (!reader.Read(length, ' ') || !reader.Bytes(length, target) || !reader.Word("\n") || entry.size < 0) {
    return std::nullopt;
  }
  entry.target = target;
  // Relative targets are refused, so that renames never depend on the current folder.
  if (!entry.target.is_absolute()) return std::nullopt;
  return entry;
}

bool Exists(const std::filesystem::path& path) {
  struct stat status {};
  // lstat, so a link counts as present even when its target is gone.
  return ::lstat(path.c_str(), &status) == 0;
}

[[noreturn]] void RefuseJournal(const std::filesystem::path& journal, const std::string& why) {
  throw Failure(FailureCode::PathFileAccessError, ShownPath(journal),
                why + "; it is left as it was: see that the team's files are as they should be, then remove it");
}

bool Holds(const std::filesystem::path& file, const SwapEntry& entry, FileIo& io) {
  // The whole file is reread, and its size and digest are both compared.
  const Digest digest = DigestOfFile(file, io);
  return digest.Length() == entry.size && digest.Value() == entry.digest;
}

void PutInPlace(const std::filesystem::path& journal, const SwapEntry& entry, FileIo& io) {
  const std::filesystem::path folder = entry.target.parent_path();
  if (entry.remove) {
    // Already removed by an earlier run, so the step can be repeated.
    if (!Exists(entry.target)) return;
    RemoveIfPresent(entry.target, io);
    SyncDirectory(folder, io);
    return;
  }
  const std::filesystem::path work = SwapWorkPathFor(entry.target);
  if (!Exists(work)) {
    // Renamed already, unless something else took its place since.
    if (!Exists(entry.target) || !Holds(entry.target, entry, io)) {
      RefuseJournal(journal, ShownPath(work) + " is missing and " + ShownPath(entry.target) + " is not its copy");
    }
    return;
  }
  // A work file whose size or digest differs from the journal is refused rather than renamed over
  // the target.
  if (!Holds(work, entry, io)) RefuseJournal(journal, ShownPath(work) + " is not the copy the journal notes");
  // The rename takes the work name away, so a rerun after this point takes the branch above.
  if (io.Rename(work.c_str(), entry.target.c_str()) != 0) RaiseFromErrno(entry.target);
  SyncDirectory(folder, io);
}

void FinishSwap(const std::filesystem::path& journal, const std::vector<SwapEntry>& entries, FileIo& io) {
  // Entries go in journal order; if one fails, the journal stays, and the next start resumes from
  // it.
  for (const SwapEntry& entry : entries) PutInPlace(journal, entry, io);
  // The journal goes only after every entry is in place, and the folder sync makes its removal
  // durable.
  RemoveIfPresent(journal, io);
  SyncDirectory(journal.parent_path(), io);
}

}  // namespace

std::string SwapJournalText(const std::vector<SwapEntry>& entries) {
  std::string text(kHeading);
  for (const SwapEntry& entry : entries) text += EntryLine(entry);
  // The sum covers the heading and every entry line, in the same bytes that ParseSwapJournal
  // rebuilds.
  text += "sum " + HexText(DigestOf(text)) + "\n";
  return text;
}

std::optional<std::vector<SwapEntry>> ParseSwapJournal(std::string_view text) {
  // The last "sum " starts the digest line; an earlier "sum " inside a target name is harmless,
  // because the whole text is rebuilt and compared below.
  const std::size_t sum = text.rfind("sum ");
  if (sum == std::string_view::npos) return std::nullopt;
  FieldReader reader(text.substr(0, sum));
  if (!reader.Word(kHeading)) return std::nullopt;
  std::vector<SwapEntry> entries;
  while (!reader.AtEnd()) {
    std::optional<SwapEntry> entry = ReadEntry(reader);
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
  }
  // Only the form this program writes, to the byte, its digest included.
  if (SwapJournalText(entries) != text) return std::nullopt;
  return entries;
}

void SwapFileSet(const std::filesystem::path& journal, const std::vector<SwapEntry>& entries, FileIo& io) {
  const std::filesystem::path work = WorkPathFor(journal);
  // The journal is written and checked under its work name first, so the journal name never holds
  // a partial journal.
  SequentialWriter writer(work, SequentialWriter::Mode::CreateNew, io);
  writer.Write(SwapJournalText(entries));
  writer.CloseAndVerify(ShownPath(journal));
  // This rename, made durable by the sync after it, is the moment the swap takes effect.
  if (io.Rename(work.c_str(), journal.c_str()) != 0) RaiseFromErrno(journal);
  SyncDirectory(journal.parent_path(), io);
  FinishSwap(journal, entries, io);
}

void FinishInterruptedSwap(const std::filesystem::path& journal, const std::vector<std::filesystem::path>& targets,
                           FileIo& io) {
  // A journal still being written when the swap stopped: it had not taken
  // effect.
  if (Exists(WorkPathFor(journal))) RemoveIfPresent(WorkPathFor(journal), io);
  if (Exists(journal)) {
    // A journal is a few lines; anything much longer is none of ours.
    constexpr std::size_t kLongestJournal = 1 << 16;
    // At most kLongestJournal + 1 bytes are read, however long the file is.
    const std::string text = ReadKeptFilePart(journal, 0, kLongestJournal + 1, io);
    std::optional<std::vector<SwapEntry>> entries = ParseSwapJournal(text);
    // An unreadable journal is refused and left in place, and no target is touched.
    if (!entries) RefuseJournal(journal, "is not a journal of a restore of this program");
    FinishSwap(journal, *entries, io);
  }
  for (const std::filesystem::path& target : targets) {
    // A swap work file still beside a target belongs to no journal, since FinishSwap has already
    // renamed those that the journal named.
    if (!Exists(SwapWorkPathFor(target))) continue;
    RemoveIfPresent(SwapWorkPathFor(target), io);
    SyncDirectory(target.parent_path(), io);
  }
}

}  // namespace clubdex
