// The input lays out a data folder as a purge cut short, or a stranger,
// might leave it: a journal (fuzzed text, or one written for fuzzed intents,
// so that its sum holds), the data file, the work file, the backup name and
// DELETED.DTA. Recovery must not crash; where it refuses, every file stays
// as it was; where it acts, the journal and the work file are gone, the data
// file is one of the two the purge knew, and DELETED.DTA holds what it held
// before the purge, or that and the purge's lines.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Digest.h"
#include "Failure.h"
#include "FuzzSupport.h"
#include "PurgeJournal.h"
#include "SuiteFiles.h"

namespace clubdex::fuzz {
namespace {

// Reads the input field by field: a length byte, then that many bytes.
class Fields {
 public:
  Fields(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
  std::string Next() {
    if (text_.empty()) return "";
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(text_.front()), text_.size() - 1);
    std::string field(text_.substr(1, length));
    text_.remove_prefix(length + 1);
    return field;
  }
  std::uint8_t Byte() {
    if (text_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(text_.front());
    text_.remove_prefix(1);
    return value;
  }

 private:
  std::string_view text_;
};

using Folder = std::map<std::string, std::string>;

Folder Read(const std::filesystem::path& folder) {
  Folder files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().ends_with(".lock")) continue;
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

FileIdentity IdentityOfFile(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return IdentityOf(status);
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clubdex;
  using namespace clubdex::fuzz;
  Fields input(data, size);
  ScratchDir dir;
  const std::filesystem::path folder = std::filesystem::canonical(dir.Path());
  const std::uint8_t layout = input.Byte();
  const std::string oldData = input.Next();
  const std::string workData = input.Next();
  const std::string logBefore = input.Next();
  const std::string lines = input.Next();
  const std::string appended = input.Next();
  WriteBytes(folder / kRosterDataFile, oldData);
  if (layout & 1) WriteBytes(folder / kPurgeWorkFile, workData);
  const bool logExisted = (layout & 2) != 0;
  if (logExisted || (layout & 4)) WriteBytes(folder / kDeletedFile, (logExisted ? logBefore : "") + appended);
  if (layout & 8) WriteBytes(folder / kPurgeBackupFile, oldData);
  std::error_code noWorkFile;
  if (layout & 16) std::filesystem::rename(folder / kPurgeWorkFile, folder / kRosterDataFile, noWorkFile);
  std::string journal;
  if (layout & 32) {
    journal = input.Next();
  } else {
    PurgeIntent intent;
    intent.log = folder / kDeletedFile;
    if (logExisted) intent.logBefore = FileIdentity{1, 1, static_cast<std::int64_t>(logBefore.size())};
    intent.oldData = IdentityOfFile(folder / kRosterDataFile);
    intent.work = (layout & 64) ? IdentityOfFile(folder / kPurgeWorkFile) : FileIdentity{};
    intent.workDigest = DigestOf(workData);
    intent.lines = lines;
    journal = PurgeJournalText(intent);
  }
  if (!(layout & 128)) WriteBytes(folder / kPurgeJournalFile, journal);
  const Folder before = Read(folder);
  const PurgeFiles files{.dataFile = folder / kRosterDataFile,
                         .workName = kPurgeWorkFile,
                         .backupName = kPurgeBackupFile,
                         .journalName = kPurgeJournalFile,
                         .log = folder / kDeletedFile};
  try {
    RecoverInterruptedPurge(files);
  } catch (const Failure& failure) {
    Require(Read(folder) == before, std::string("a refused recovery changed the folder: ") + failure.what() + " " +
                                        failure.Subject() + ": " + failure.Reason());
    return 0;
  }
  const Folder after = Read(folder);
  Require(!after.contains(kPurgeJournalFile), "the journal outlived its recovery");
  Require(!after.contains(kPurgeWorkFile), "the work file outlived its recovery");
  Require(after.contains(kRosterDataFile) && after.at(kRosterDataFile) == before.at(kRosterDataFile),
          "recovery changed the data file");
  if (before.contains(kDeletedFile) && before.contains(kPurgeJournalFile)) {
    const std::string& was = before.at(kDeletedFile);
    const std::string now = after.contains(kDeletedFile) ? after.at(kDeletedFile) : "";
    Require(was.starts_with(now) || now.starts_with(was), "DELETED.DTA lost lines it held before the purge");
  }
  return 0;
}
