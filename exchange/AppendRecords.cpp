#include "AppendRecords.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "CodePageLetters.h"
#include "CommandSignals.h"
#include "Cp437.h"
#include "Failure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "NameIndex.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// A record's name as a look-up tells names apart: small letters beyond
// ASCII as their capitals, so that a MÜLLER imported beside a MüLLER stored
// before the code page's capitals were used is the same player.
std::string KeyOf(std::string_view record) {
  std::string key(record.substr(0, kKeyLength));
  for (char& code : key) {
    if (static_cast<unsigned char>(code) >= 0x80) code = UpperCaseLetters(std::string(1, code)).front();
  }
  return key;
}

std::unordered_set<std::string> KeysInFile(const RecordFile& file, std::int64_t count) {
  std::unordered_set<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count));
  file.ReadSequence(1, count, [&](std::int64_t, std::span<const char> record) {
    keys.insert(KeyOf(std::string_view(record.data(), record.size())));
  });
  return keys;
}

// The new data file: made beside the old one at the first record that is
// added, holding the old file's whole records and then the new ones, read
// back once written; put in the old one's place by one rename once every
// line has passed. At every instant, a kill or a full disk included, the
// data file is the old one or the old one with every new record, never
// between.
class NewDataFile {
 public:
  NewDataFile(KeyedRecordFile& records, bool exists, std::int64_t recordCount)
      : records_(records), exists_(exists), recordCount_(recordCount), path_(ImportWorkPathFor(records.RealPath())) {}
  // An import that did not finish leaves no work file.
  ~NewDataFile() {
    if (!made_) return;
    writer_.reset();
    records_.Io().Unlink(path_.c_str());
    CommandSignals::Forget();
  }
  NewDataFile(const NewDataFile&) = delete;
  NewDataFile& operator=(const NewDataFile&) = delete;

  void Add(std::string_view record) {
    try {
      if (!made_) Start();
      writer_->Write(record);
    } catch (const Failure& failure) {
      Relabel(failure);
    }
  }

  // An import that added nothing still leaves a data file where there was
  // none, as the programs' first start does.
  void PutInPlace() {
    if (!made_ && exists_) return;
    try {
      if (!made_) Start();
      writer_->CloseAndVerify(records_.Params().fileName);
      records_.Close();
      ReplaceFile(records_.RealDirectory(), records_.RealPath().filename().string(), path_.filename().string(),
                  records_.Io());
    } catch (const Failure& failure) {
      Relabel(failure);
    }
    made_ = false;
    CommandSignals::Forget();
  }

 private:
  void Start() {
    CommandSignals::RemoveOnSignal(path_);
    made_ = true;
    writer_.emplace(path_, SequentialWriter::Mode::CreateNew, records_.Io());
    if (!exists_) {
      ::fchmod(writer_->Descriptor(), NewKeptFileMode(records_.RealDirectory()));
      return;
    }
    TakeModeAndOwnerOf(writer_->Descriptor(), records_.File().Status());
    // Through the descriptor the import has, never a second one: some file
    // systems (FAT through FUSE) lose an open file's contents when another
    // descriptor of it is closed.
    records_.File().ReadSequence(1, recordCount_, [&](std::int64_t, std::span<const char> record) {
      writer_->Write(std::string_view(record.data(), record.size()));
    });
  }

  // The work file is no name the user knows: a failure names the data file.
  [[noreturn]] void Relabel(const Failure& failure) const {
    throw Failure(failure.Code(), records_.Params().fileName, failure.Reason());
  }

  KeyedRecordFile& records_;
  bool exists_;
  std::int64_t recordCount_;
  std::filesystem::path path_;
  std::optional<SequentialWriter> writer_;
  bool made_ = false;
};

// Checks each record read against the data file and writes it to the new
// file while no problem has been found; after the first, only checks.
class RecordChecker {
 public:
  RecordChecker(const ExchangeFormat& format, std::string_view label, std::unordered_set<std::string> keys,
                std::int64_t recordCount, NewDataFile& file, std::vector<ExchangeProblem>& problems)
      : format_(format), label_(label), keys_(std::move(keys)), recordCount_(recordCount), file_(file),
        problems_(problems) {}

  void Take(std::string_view record, int line) {
    const std::string& nameColumn = format_.columns.front().name;
    if (keys_.contains(KeyOf(record))) {
      problems_.push_back({line, ProblemText(label_, line, nameColumn,
                                             Cp437BytesToUtf8(TrimTrailingBlanks(record.substr(0, kKeyLength))) +
                                                 " is already in " + format_.file.fileName)});
    }
    const std::int64_t room = std::max<std::int64_t>(0, kMaxRecords - recordCount_);
    if (++taken_ == room + 1) {
      problems_.push_back({line, ProblemText(label_, line, nameColumn,
                                             "no room: " + format_.file.fileName + " holds " +
                                                 std::to_string(recordCount_) + " of at most " +
                                                 std::to_string(kMaxRecords) + " records, and this is number " +
                                                 std::to_string(recordCount_ + room + 1))});
    }
    if (problems_.empty()) file_.Add(record);
  }

  std::int64_t Taken() const { return taken_; }

 private:
  const ExchangeFormat& format_;
  std::string label_;
  std::unordered_set<std::string> keys_;
  std::int64_t recordCount_;
  NewDataFile& file_;
  std::vector<ExchangeProblem>& problems_;
  std::int64_t taken_ = 0;
};

}  // namespace

bool HoldDataFile(KeyedRecordFile& records, const ExchangeFormat& format, bool& exists, std::ostream& err) {
  const std::string& name = format.file.fileName;
  if (!records.Lock()) {
    SayInUse(format, err);
    return false;
  }
  records.RecoverInterruptedWrites();
  DataFileFitness fitness = records.OpenIfPresent(exists);
  switch (fitness.verdict) {
    case DataFileFitness::Verdict::Usable:
      return true;
    case DataFileFitness::Verdict::NotRegularFile:
      err << name << " is not a regular file and cannot be used: " << fitness.what << "\n";
      return false;
    case DataFileFitness::Verdict::OtherHardLinks:
      err << name << " has other hard links and cannot be used: " << fitness.what << "\n";
      return false;
  }
  return false;
}

void SayInUse(const ExchangeFormat& format, std::ostream& err) {
  err << format.file.fileName << " is in use by another program\n";
}

void SayFailure(const Failure& failure, std::string_view fallbackSubject, std::ostream& err) {
  err << (failure.Subject().empty() ? std::string(fallbackSubject) : failure.Subject()) << ": "
      << FailureMessage(failure.Code());
  if (!failure.Reason().empty()) err << ": " << failure.Reason();
  err << "\n";
}


int AppendToDataFile(const ExchangeFormat& format, const std::filesystem::path& directory, ExchangeSource source,
                     std::string_view done, std::ostream& out, std::ostream& err, FileIo& io) {
  try {
    CommandSignals signals;
    KeyedRecordFile records(directory, format.file, io);
    // A missing data file stays missing when nothing is added.
    bool exists = false;
    if (!HoldDataFile(records, format, exists, err)) return 1;
    const std::int64_t recordCount = exists ? records.File().WholeRecords() : 0;
    std::vector<ExchangeProblem> problems;
    NewDataFile file(records, exists, recordCount);
    RecordChecker checker(format, source.label,
                          exists ? KeysInFile(records.File(), recordCount) : std::unordered_set<std::string>{},
                          recordCount, file, problems);
    std::unique_ptr<ExchangeReader> reader =
        source.reader(format, source.label, [&](std::string_view record, int line) { checker.Take(record, line); },
                      problems);
    if (!source.read(*reader)) return 1;
    if (!problems.empty()) {
      std::stable_sort(problems.begin(), problems.end(),
                       [](const ExchangeProblem& a, const ExchangeProblem& b) { return a.line < b.line; });
      for (const ExchangeProblem& problem : problems) err << problem.text << "\n";
      return 1;
    }
    file.PutInPlace();
    const std::int64_t added = checker.Taken();
    // "1 player", "2 players": the word is kept in the plural.
    const std::string_view word = added == 1 ? std::string_view(format.recordsWord).substr(0, format.recordsWord.size() - 1)
                                             : std::string_view(format.recordsWord);
    out << done << " " << added << " " << word << "\n";
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, format.file.fileName, err);
    return 1;
  }
}

}  // namespace clubdex
