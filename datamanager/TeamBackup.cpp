/*
 * Backs up a team's data files into a new dated folder and lists earlier backups. CopyTeamInto
 * copies each present file while digesting it and syncs the folder. It then reads every copy back
 * through a fresh descriptor and compares it with its source. It writes the manifest last, through
 * a work file and a rename, so a folder that has one is a backup that finished. BackUpTeam takes
 * the team hold around this and reports. BackupsIn finds backup folders by name and sorts them by
 * date and number.
 */
#include "TeamBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <span>
#include <vector>

#include "AppendRecords.h"
#include "CommentRecord.h"
#include "CountedText.h"
#include "Digest.h"
#include "Failure.h"
#include "FileFailure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "PlayerRecord.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// Blocks of 256 KiB. Copy and compare both stop at the first short read, so a file that is an
// exact multiple of this size takes one more read, which returns 0.
constexpr std::size_t kBlockBytes = 1 << 18;

// Reads bytes from an offset of a source; answers how many there were.
using SourceReader = std::function<std::size_t(std::int64_t offset, std::span<char> bytes)>;

// Pairs the name the copy gets in the backup folder with how to read the original.
struct Source {
  std::string name;
  SourceReader read;
};

std::string DateText(const ClockReading& now) {
  char text[16];
  // %02d pads a month of 3 to 03, so folder names compare in date order as plain text, which
  // BackupsIn's sort relies on.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
  return text;
}

std::string TakenText(const ClockReading& now) {
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", now.hour, now.minute, now.second);
  return DateText(now) + text;
}

// The folder for today's backup, made here and now: an existing one is
// never written into.
std::filesystem::path MakeBackupFolder(const std::filesystem::path& into, const ClockReading& now) {
  // The folder is private to its owner (0700) when new kept files would be 0600; otherwise the
  // group may use it too (0770).
  const mode_t mode = NewKeptFileMode(into) == 0600 ? 0700 : 0770;
  const std::string base = "clubdex-" + DateText(now);
  // mkdir is both the test and the claim. On EEXIST the loop tries -2, -3 and so on, so a second
  // backup on the same day lands beside the first, never in it. Any other error is raised.
  for (int number = 1;; ++number) {
    const std::filesystem::path folder = into / (number == 1 ? base : base + "-" + std::to_string(number));
    if (::mkdir(folder.c_str(), mode) == 0) {
      SyncDirectory(into);
      return folder;
    }
    if (errno != EEXIST) RaiseFromErrno(folder);
  }
}

// A file nobody holds, read through a descriptor of its own.
class PlainFile {
 public:
  PlainFile(const std::filesystem::path& path, FileIo& io)
      : path_(path), io_(io), fd_(OpenKeptFile(path, O_RDONLY, 0, io)) {}
  ~PlainFile() { io_.Close(fd_); }
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  // Loops because pread may return fewer bytes than asked for. EINTR retries, and 0 means end of
  // file, so a short answer means the file ended.
  std::size_t Read(std::int64_t offset, std::span<char> bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) RaiseFromErrno(path_);
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

 private:
  std::filesystem::path path_;
  FileIo& io_;
  int fd_;
};

// The digest is taken of the very bytes written, as they are read from the source, so the manifest
// records what was copied.
BackedUpFile CopyFile(const Source& source, const std::filesystem::path& folder, FileIo& io) {
  const std::filesystem::path copy = folder / source.name;
  SequentialWriter writer(copy, SequentialWriter::Mode::CreateNew, io);
  Digest digest;
  std::vector<char> block(kBlockBytes);
  for (std::int64_t offset = 0;;) {
    const std::size_t got = source.read(offset, block);
    const std::string_view bytes(block.data(), got);
    writer.Write(bytes);
    digest.Add(bytes);
    offset += static_cast<std::int64_t>(got);
    // A short read ends the copy, including a 0-byte read that writes nothing: a 600 KiB file
    // takes blocks of 256, 256 and 88 KiB.
    if (got < block.size()) break;
  }
  writer.CloseAndVerify(ShownPath(copy));
  return {source.name, digest.Length(), digest.Value()};
}

// The copy, read through a descriptor of its own, against its source: the
// same bytes, and none after them.
void CompareWithSource(const Source& source, const std::filesystem::path& folder, FileIo& io) {
  const std::filesystem::path copy = folder / source.name;
  PlainFile written(copy, io);
  std::vector<char> expected(kBlockBytes), found(kBlockBytes);
  std::int64_t offset = 0;
  for (;;) {
    const std::size_t wanted = source.read(offset, expected);
    const std::size_t got = written.Read(offset, found);
    // A copy that is shorter than its source, or differs anywhere in a block, raises here.
    if (got != wanted || std::memcmp(expected.data(), found.data(), wanted) != 0) RaiseWrittenWrongly(ShownPath(copy));
    offset += static_cast<std::int64_t>(wanted);
    if (wanted < expected.size()) break;
  }
  char after = 0;
  if (written.Read(offset, std::span<char>(&after, 1)) != 0) RaiseWrittenWrongly(ShownPath(copy));
}

void WriteManifest(const BackupManifest& manifest, const std::filesystem::path& folder, FileIo& io) {
  const std::filesystem::path path = folder / kBackupManifestFile;
  const std::filesystem::path work = WorkPathFor(path);
  SequentialWriter writer(work, SequentialWriter::Mode::CreateNew, io);
  writer.Write(BackupManifestText(manifest));
  writer.CloseAndVerify(ShownPath(path));
  // The manifest takes its final name only after its contents are closed and verified. A folder
  // without it is one whose backup did not finish, as BackupListLines reports.
  if (io.Rename(work.c_str(), path.c_str()) != 0) RaiseFromErrno(path);
  SyncDirectory(folder, io);
}


std::string Contents(const BackupManifest& manifest) {
  const BackedUpFile* roster = manifest.Find(kRosterDataFile);
  const BackedUpFile* comments = manifest.Find(kCommentsDataFile);
  // Counts come from file sizes: a 12,000-byte roster with records of 120 bytes would be 100
  // players. A file absent from the manifest counts as 0.
  return Counted(roster ? roster->size / static_cast<std::int64_t>(kPlayerRecordLength) : 0, "player") + ", " +
         Counted(comments ? comments->size / static_cast<std::int64_t>(kCommentRecordLength) : 0, "comment record");
}

}  // namespace

MadeBackup CopyTeamInto(const TeamHold& hold, const std::filesystem::path& into, const ClockReading& now) {
  FileIo& io = hold.Io();
  // The data files through the descriptors the hold has: some file systems
  // (FAT through FUSE) lose an open file's contents when another descriptor
  // of it is closed.
  std::vector<Source> sources;
  if (hold.RosterExists()) {
    sources.push_back({kRosterDataFile, [&](std::int64_t at, std::span<char> b) { return hold.Roster().File().ReadBytes(at, b); }});
  }
  if (hold.CommentsExists()) {
    sources.push_back({kCommentsDataFile, [&](std::int64_t at, std::span<char> b) { return hold.Comments().File().ReadBytes(at, b); }});
  }
  // The DELETED.DTA reader lives to the end of the call, so its descriptor stays open through both
  // the copy and the compare.
  std::optional<PlainFile> deleted;
  struct stat status {};
  // That file is not part of the hold, so it is copied only if stat finds it, and it is read
  // through a descriptor of its own.
  if (::stat(hold.Files().deleted.c_str(), &status) == 0) {
    deleted.emplace(hold.Files().deleted, io);
    sources.push_back({kDeletedFile, [&](std::int64_t at, std::span<char> b) { return deleted->Read(at, b); }});
  }
  // The folder is made only after every source is open, so a file that fails to open leaves no
  // empty backup folder behind.
  MadeBackup made{MakeBackupFolder(into, now), {TakenText(now), {}}};
  for (const Source& source : sources) made.manifest.files.push_back(CopyFile(source, made.folder, io));
  SyncDirectory(made.folder, io);
  // Comparison starts only after every file is copied and the folder synced; a mismatch raises
  // before the manifest exists.
  for (const Source& source : sources) CompareWithSource(source, made.folder, io);
  WriteManifest(made.manifest, made.folder, io);
  return made;
}

int BackUpTeam(const std::filesystem::path& teamDirectory, const std::filesystem::path& into, const ClockReading& now,
               std::ostream& out, std::ostream& err, FileIo& io) {
  try {
    TeamHold hold(teamDirectory, io);
    // Take is given err for its reasons; a false answer ends with status 1 before any folder is
    // made.
    if (!hold.Take(err)) return 1;
    const MadeBackup made = CopyTeamInto(hold, into, now);
    out << "Backed up into " << ShownPath(made.folder) << ": " << Contents(made.manifest) << "\n";
    for (const BackedUpFile& file : made.manifest.files) {
      out << "  " << file.name << ", " << file.size << " bytes, read back and compared\n";
    }
    return 0;
  } catch (const Failure& failure) {
    // Failures are reported against the destination folder, where the backup was going.
    SayFailure(failure, ShownPath(into), err);
    return 1;
  }
}

std::vector<FoundBackup> BackupsIn(const std::filesystem::path& folder) {
  // Matches whole names only: group 1 is the date, and group 3 is the number, absent for a day's
  // first backup, which counts as 1.
  static const std::regex kName(R"(clubdex-(\d{4}-\d{2}-\d{2})(-(\d+))?)");
  struct Keyed {
    std::string date;
    int number;
    FoundBackup backup;
  };
  std::vector<Keyed> found;
  std::error_code error;
  // Errors are kept in error, not thrown, so a folder that cannot be read gives an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::smatch match;
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, match, kName) || !entry.is_directory(error)) continue;
    FoundBackup backup{entry.path(), std::nullopt};
    try {
      // A missing or unreadable manifest (only the first 64 KiB is read) leaves manifest empty,
      // and the folder is still listed as unfinished.
      backup.manifest = ParseBackupManifest(ReadKeptFilePart(entry.path() / kBackupManifestFile, 0, 1 << 16));
    } catch (const Failure&) {
    }
    found.push_back({match[1], match[3].matched ? std::stoi(match[3]) : 1, std::move(backup)});
  }
  // Sorting on the date text and then the number puts -10 after -2, which plain name order would
  // reverse.
  std::sort(found.begin(), found.end(),
            [](const Keyed& a, const Keyed& b) { return std::tie(a.date, a.number) < std::tie(b.date, b.number); });
  std::vector<FoundBackup> backups;
  for (Keyed& keyed : found) backups.push_back(std::move(keyed.backup));
  return backups;
}

std::vector<std::string> BackupListLines(const std::vector<FoundBackup>& backups) {
  std::vector<std::string> lines;
  for (const FoundBackup& backup : backups) {
    std::string name = backup.folder.filename().string();
    // Pads the name to 22 columns so the columns after it line up; a longer name is kept whole.
    name.resize(std::max<std::size_t>(name.size(), 22), ' ');
    lines.push_back(name + (backup.manifest ? "taken " + backup.manifest->taken + "   " + Contents(*backup.manifest)
                                            : "did not finish: no BACKUP.TXT"));
  }
  return lines;
}

}  // namespace clubdex
