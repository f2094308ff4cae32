#include "AppendRecords.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CommandSignals.h"
#include "CountedText.h"
#include "Cp437.h"
#include "Failure.h"
#include "FileOps.h"
#include "KeptFile.h"
#include "NameIndex.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

// A record's name as the forms tell names apart (SameName), so that a
// MÜLLER or NUÑEZ imported beside a MüLLER or NúÑEZ stored before the code
// page's capitals were used is the same player.
std::string KeyOf(std::string_view record) { return NameIdentity(record.substr(0, kKeyLength)); }

// Each stored record's number by its name.
std::unordered_map<std::string, std::int64_t> RecordsByKey(const RecordFile& file, std::int64_t count) {
  std::unordered_map<std::string, std::int64_t> numbers;
  numbers.reserve(static_cast<std::size_t>(count));
  file.ReadSequence(1, count, [&](std::int64_t number, std::span<const char> record) {
    numbers.emplace(KeyOf(std::string_view(record.data(), record.size())), number);
  });
  return numbers;
}

// The new data file: made beside the old one at the first record that is
// added, holding the old file's whole records and then the new ones, read
// back once written; put in the old one's place by one rename once every
// line has passed. At every instant, a kill or a full disk included, the
// data file is the old one or the old one with every new record, never
// between. An import that updates stored records keeps the new ones until
// the end, since a stored record it changes may come after them.
class NewDataFile {
 public:
  NewDataFile(KeyedRecordFile& records, bool exists, std::int64_t recordCount, bool updates)
      : records_(records), exists_(exists), recordCount_(recordCount), updates_(updates),
        path_(ImportWorkPathFor(records.RealPath())) {}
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
    if (updates_) {
      held_.emplace_back(record);
      return;
    }
    try {
      if (!made_) Start();
      writer_->Write(record);
    } catch (const Failure& failure) {
      Relabel(failure);
    }
  }

  // Stored record number takes record's place in the new file.
  void Replace(std::int64_t number, std::string record) { replacements_[number] = std::move(record); }

  // An import that added nothing still leaves a data file where there was
  // none, as the programs' first start does.
  void PutInPlace() {
    if (!made_ && exists_ && held_.empty() && replacements_.empty()) return;
    try {
      if (!made_) Start();
      for (const std::string& record : held_) writer_->Write(record);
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
    records_.File().ReadSequence(1, recordCount_, [&](std::int64_t number, std::span<const char> record) {
      auto replacement = replacements_.find(number);
      writer_->Write(replacement != replacements_.end() ? std::string_view(replacement->second)
                                                        : std::string_view(record.data(), record.size()));
    });
  }

  // The work file is no name the user knows: a failure names the data file.
  [[noreturn]] void Relabel(const Failure& failure) const {
    throw Failure(failure.Code(), records_.Params().fileName, failure.Reason());
  }

  KeyedRecordFile& records_;
  bool exists_;
  std::int64_t recordCount_;
  bool updates_;
  std::filesystem::path path_;
  std::optional<SequentialWriter> writer_;
  bool made_ = false;
  std::vector<std::string> held_;
  std::unordered_map<std::int64_t, std::string> replacements_;
};

// A stored record's field that an update changes, as the import lists it:
// "SMITH, JOE: HomePhone 555-0101 → 555-0199".
std::string ChangeText(std::string_view name, std::string_view column, std::string_view before,
                       std::string_view after) {
  const auto shown = [](std::string_view value) {
    value = TrimTrailingBlanks(value);
    return value.empty() ? std::string("(empty)") : Cp437BytesToUtf8(value);
  };
  return Cp437BytesToUtf8(TrimTrailingBlanks(name)) + ": " + std::string(column) + " " + shown(before) +
         " \u2192 " + shown(after);
}

bool Blank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

// Checks each record read against the data file and writes it to the new
// file while no problem has been found; after the first, only checks. A
// record whose name is stored is refused, left out or merged into the stored
// one, as the import was asked.
class RecordChecker {
 public:
  RecordChecker(const ExchangeFormat& format, std::string_view label, ExistingRecords existing,
                std::unordered_map<std::string, std::int64_t> stored, std::int64_t recordCount,
                KeyedRecordFile& records, NewDataFile& file, std::vector<ExchangeProblem>& problems,
                std::vector<ExchangeProblem>& changes)
      : format_(format), label_(label), existing_(existing), stored_(std::move(stored)), recordCount_(recordCount),
        records_(records), file_(file), problems_(problems), changes_(changes) {}

  void Take(std::string_view record, int line) {
    if (auto stored = stored_.find(KeyOf(record)); stored != stored_.end()) {
      TakeStored(stored->second, record, line);
      return;
    }
    const std::int64_t room = std::max<std::int64_t>(0, kMaxRecords - recordCount_);
    if (++added_ == room + 1) {
      problems_.push_back({line, ProblemText(label_, line, NameColumn(),
                                             "no room: " + format_.file.fileName + " holds " +
                                                 std::to_string(recordCount_) + " of at most " +
                                                 std::to_string(kMaxRecords) + " records, and this is number " +
                                                 std::to_string(recordCount_ + room + 1))});
    }
    if (problems_.empty()) file_.Add(record);
  }

  std::int64_t Added() const { return added_; }
  std::int64_t Updated() const { return updated_; }
  std::int64_t LeftAlone() const { return leftAlone_; }

 private:
  const std::string& NameColumn() const { return format_.columns.front().name; }

  void TakeStored(std::int64_t number, std::string_view record, int line) {
    if (existing_ == ExistingRecords::Refuse) {
      problems_.push_back({line, ProblemText(label_, line, NameColumn(),
                                             Cp437BytesToUtf8(TrimTrailingBlanks(record.substr(0, kKeyLength))) +
                                                 " is already in " + format_.file.fileName)});
      return;
    }
    if (existing_ == ExistingRecords::Update && Update(number, record, line)) {
      ++updated_;
    } else {
      ++leftAlone_;
    }
  }

  // The stored record with the record's non-empty fields; its name and its
  // mark stay. False when that changes nothing.
  bool Update(std::int64_t number, std::string_view record, int line) {
    std::string merged(static_cast<std::size_t>(format_.file.recordLength), ' ');
    records_.File().Read(number, merged);
    bool changed = false;
    for (const ExchangeColumn& column : format_.columns) {
      if (column.kind == ColumnKind::Name || column.kind == ColumnKind::Mark) continue;
      const std::string_view given = record.substr(column.offset, static_cast<std::size_t>(column.width));
      std::string_view kept = std::string_view(merged).substr(column.offset, static_cast<std::size_t>(column.width));
      if (Blank(given) || given == kept) continue;
      changes_.push_back({line, ChangeText(merged.substr(0, kKeyLength), column.name, kept, given)});
      merged.replace(column.offset, static_cast<std::size_t>(column.width), given);
      changed = true;
    }
    if (changed) file_.Replace(number, std::move(merged));
    return changed;
  }

  const ExchangeFormat& format_;
  std::string label_;
  ExistingRecords existing_;
  std::unordered_map<std::string, std::int64_t> stored_;
  std::int64_t recordCount_;
  KeyedRecordFile& records_;
  NewDataFile& file_;
  std::vector<ExchangeProblem>& problems_;
  std::vector<ExchangeProblem>& changes_;
  std::int64_t added_ = 0;
  std::int64_t updated_ = 0;
  std::int64_t leftAlone_ = 0;
};

// "Imported 1 player; 25 already on the roster left as they were".
std::string Summary(const ExchangeFormat& format, std::string_view done, const RecordChecker& checker) {
  const std::int64_t added = checker.Added();
  std::string text = std::string(done) + " " + Counted(added, format.recordNoun);
  const std::int64_t stored = checker.Updated() + checker.LeftAlone();
  if (stored == 0) return text;
  text += "; " + std::to_string(stored) + " already " + format.whereKept;
  if (checker.Updated() > 0) {
    text += ": " + std::to_string(checker.Updated()) + " updated";
    if (checker.LeftAlone() > 0) text += ", " + std::to_string(checker.LeftAlone()) + " left as they were";
    return text;
  }
  return text + " left as they were";
}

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

// An export only reads the data file: it needs neither the right to write
// it nor to be its only reader, and a second name does it no harm.
bool HoldDataFileForReading(KeyedRecordFile& records, const ExchangeFormat& format, std::ostream& err) {
  const std::string& name = format.file.fileName;
  if (!records.LockForReading()) {
    SayInUse(format, err);
    return false;
  }
  DataFileFitness fitness = records.OpenForReading();
  if (fitness.verdict == DataFileFitness::Verdict::NotRegularFile) {
    err << name << " is not a regular file and cannot be used: " << fitness.what << "\n";
    return false;
  }
  return true;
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
                     std::string_view done, ExistingRecords existing, std::ostream& out, std::ostream& err,
                     FileIo& io) {
  try {
    CommandSignals signals;
    KeyedRecordFile records(directory, format.file, io);
    // A missing data file stays missing when nothing is added.
    bool exists = false;
    if (!HoldDataFile(records, format, exists, err)) return 1;
    const std::int64_t recordCount = exists ? records.File().WholeRecords() : 0;
    std::vector<ExchangeProblem> problems;
    std::vector<ExchangeProblem> changes;
    NewDataFile file(records, exists, recordCount, existing == ExistingRecords::Update);
    RecordChecker checker(format, source.label, existing,
                          exists ? RecordsByKey(records.File(), recordCount)
                                 : std::unordered_map<std::string, std::int64_t>{},
                          recordCount, records, file, problems, changes);
    std::unique_ptr<ExchangeReader> reader =
        source.reader(format, source.label, [&](std::string_view record, int line) { checker.Take(record, line); },
                      problems);
    if (!source.read(*reader)) return 1;
    if (!problems.empty()) {
      SayInLineOrder(problems, err);
      return 1;
    }
    file.PutInPlace();
    SayInLineOrder(changes, err);
    out << Summary(format, done, checker) << "\n";
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, format.file.fileName, err);
    return 1;
  }
}

void SayInLineOrder(std::vector<ExchangeProblem>& lines, std::ostream& err) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ExchangeProblem& a, const ExchangeProblem& b) { return a.line < b.line; });
  for (const ExchangeProblem& line : lines) err << line.text << "\n";
}

}  // namespace clubdex
