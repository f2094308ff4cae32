#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "NameIndex.h"
#include "PurgeJournal.h"
#include "RecordFile.h"

namespace clubdex {

// How FindByName and NearestPosition see a key: without its trailing blanks
// (roster program) or whole, all 25 characters (comments program).
enum class ProbeForm { Trimmed, Whole };

struct RecordFileParams {
  std::string fileName;      // on disk, in the data directory
  std::string dataFileName;  // as shown in messages
  std::size_t recordLength;
  ProbeForm probeForm;
  bool closeAllBeforeOpen;
  // The names of the program's purge, if it has one (PurgeJournal.h): the
  // old file's second name, the work file and the journal beside the real
  // data file, the log of purged records in the data directory.
  std::string purgeBackupName{};
  std::string purgeWorkName{};
  std::string purgeLogName{};
  std::string purgeJournalName{};
};

// Whether the data file may be used: it must be a regular file and have no
// name but its own, since a purge replaces one name only.
struct DataFileFitness {
  enum class Verdict { Usable, NotRegularFile, OtherHardLinks };
  Verdict verdict = Verdict::Usable;
  std::string what;  // what it is instead, e.g. "Is a directory"
};

// A writer must have the file as its only name; a reader only needs a file.
enum class FitnessCheck { ForWriting, ForReading };

// A program's data file with its name index, in name order: positions 1 to
// RecordCount. Knows nothing of the screen.
class KeyedRecordFile {
 public:
  KeyedRecordFile(const std::filesystem::path& directory, RecordFileParams params,
                  FileIo& io = FileIo::System());
  ~KeyedRecordFile();
  KeyedRecordFile(const KeyedRecordFile&) = delete;
  KeyedRecordFile& operator=(const KeyedRecordFile&) = delete;

  const RecordFileParams& Params() const { return params_; }
  const RecordFile& File() const { return file_; }
  FileIo& Io() const { return io_; }
  const std::filesystem::path& Directory() const { return directory_; }
  // The data file's own path, its symbolic links followed once at start;
  // the lock and the purge's work files live beside it.
  const std::filesystem::path& RealPath() const { return realPath_; }
  std::filesystem::path RealDirectory() const { return realPath_.parent_path(); }

  // Under the hold: opens the data file, once for the run, making it empty
  // when it is missing, and tells whether it may be used (a file that may
  // not is closed again). Every check is made on the open file.
  DataFileFitness Open();
  // The same without making it: false in present when there is none.
  DataFileFitness OpenIfPresent(bool& present);
  // For an export: the file as it is, never created or written.
  DataFileFitness OpenForReading();
  void Close() { file_.Close(); }

  // Takes this program's exclusive hold on its data file: a lock on a small
  // file beside the real file, which no purge replaces, so that every name
  // of the file leads to the same lock. False when another program holds
  // it. The hold lasts until Release or the end of the process.
  bool Lock();
  // A hold that lets other readers in and keeps writers out, for an export.
  // A data file on read-only media, or in a folder this user may not write
  // where no lock was ever made, is read without one: no program can write
  // it there either. False when a writer holds the file.
  bool LockForReading();
  // Under the hold, before anything else: finishes a cut-short restore of a
  // backup (TeamFiles.h), removes what a cut-short import left, and
  // finishes or undoes a cut-short purge.
  void RecoverInterruptedWrites();
  // The files of this program's purge.
  PurgeFiles PurgeFilesOf() const;
  // Closes the data file and gives up the hold, before a hand-over.
  void Release();

  // Counts the whole records of the open file (at most kMaxRecords) and
  // fills the index from their keys in file order; record ends up holding the
  // last record read.
  void LoadIndex(std::span<char> record);

  // Looks name up in the index: a key is found when it is the same name
  // (SameName), so that NUÑEZ finds a NúÑEZ and MÜLLER a MüLLER stored
  // before those capitals were used. In the trimmed form a name's trailing
  // blanks do not count, as they do not count in the keys it is compared
  // with. Answers the first such entry's position, its record read into
  // record, or 0 when none has it.
  int FindByName(std::string_view name, std::span<char> record) const;
  // The look-up of the browsers, for a typed text (in capitals, as names are
  // stored): the position of a name that is the text by its letters alone
  // (CompareLetters: NUNEZ finds NúÑEZ and MULLER finds MÜLLER), the one of
  // exactly its bytes among several, else the same name, else the first;
  // failing that, of the first name that begins with the text, so that a
  // surname finds the player. 0 when no name begins with it. Trailing
  // blanks count on neither side.
  int LookUpName(std::string_view text) const;
  // The first index position whose key is not below name by its letters
  // (CompareLetters); RecordCount + 1 when every key is below it.
  int NearestPosition(std::string_view name) const;
  // Reads the record of the entry at position by its own record number:
  // walking the index this way meets every record once, even where two
  // records share a name.
  void ReadAtPosition(int position, std::span<char> record) const;
  // The record number of the entry at position.
  int RecordNumberAt(int position) const { return index_[position].recordNumber; }
  void ReadRecord(int n, std::span<char> record) const { file_.Read(n, record); }

  // Whether one more record fits in the index.
  bool CanAppend() const { return recordCount_ < kMaxRecords; }
  // Called just before the index is sorted again, which takes a moment on a
  // large file.
  using SortNotice = std::function<void()>;
  // Writes record as record RecordCount + 1, enters it in the index and
  // sorts the index; answers its position.
  int StoreNew(std::span<const char> record, const SortNotice& beforeSort = {});
  // Writes record over record recordNumber; where its name changed, the
  // index follows and is sorted again. Answers its position (0 for a record
  // number the index does not hold).
  int StoreInPlace(int recordNumber, std::span<const char> record, const SortNotice& beforeSort = {});
  // The index position of the entry for recordNumber, 0 for none.
  int PositionOfRecord(int recordNumber) const;

  int RecordCount() const { return recordCount_; }
  const NameIndex& Index() const { return index_; }

 private:
  std::string_view Probe(int position) const;
  DataFileFitness CheckFitness(FitnessCheck check);
  void SortIndex() { index_.Sort(recordCount_); }
  bool TakeHold(int openFlags, int operation, bool readOnlyFolderIsFine = false);
  bool Hold(int fd, int operation, const std::filesystem::path& lockPath);

  RecordFileParams params_;
  std::filesystem::path directory_;
  std::filesystem::path realPath_;
  FileIo& io_;
  RecordFile file_;
  NameIndex index_;
  int lockFd_ = -1;
  int recordCount_ = 0;
};

}  // namespace clubdex
