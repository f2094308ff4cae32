#include "AppendRecords.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include "CommandSignals.h"
#include "Failure.h"
#include "FileOps.h"
#include "NameIndex.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

std::string KeyOf(std::string_view record) { return std::string(record.substr(0, kKeyLength)); }

std::unordered_set<std::string> KeysInFile(RecordFile& file, std::int64_t count) {
  std::unordered_set<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count));
  file.ReadSequence(1, count, [&](std::int64_t, std::span<const char> record) {
    keys.insert(KeyOf(std::string_view(record.data(), record.size())));
  });
  return keys;
}

void FindClashesWithFile(const ExchangeFormat& format, const std::unordered_set<std::string>& keys,
                         std::int64_t recordCount, std::string_view label, ImportedRecords& imported) {
  const std::string& nameColumn = format.columns.front().name;
  for (std::size_t i = 0; i < imported.records.size(); ++i) {
    std::string key = KeyOf(imported.records[i]);
    if (keys.contains(key)) {
      imported.problems.push_back({imported.lines[i], ProblemText(label, imported.lines[i], nameColumn,
                                                                  std::string(TrimTrailingBlanks(key)) +
                                                                      " is already in " + format.file.fileName)});
    }
  }
  std::int64_t room = std::max<std::int64_t>(0, kMaxRecords - recordCount);
  if (static_cast<std::int64_t>(imported.records.size()) > room) {
    int line = imported.lines[static_cast<std::size_t>(room)];
    imported.problems.push_back(
        {line, ProblemText(label, line, nameColumn,
                           "no room: " + format.file.fileName + " holds " + std::to_string(recordCount) + " of at most " +
                               std::to_string(kMaxRecords) + " records, and this is number " +
                               std::to_string(recordCount + room + 1))});
  }
}

}  // namespace

bool HoldDataFile(KeyedRecordFile& records, const ExchangeFormat& format, std::ostream& err) {
  const std::string& name = format.file.fileName;
  if (!records.Lock()) {
    err << name << " is in use by another program\n";
    return false;
  }
  records.RecoverInterruptedWrites();
  DataFileFitness fitness = records.CheckFitness();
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

void SayFailure(const Failure& failure, std::string_view fallbackSubject, std::ostream& err) {
  err << (failure.Subject().empty() ? std::string(fallbackSubject) : failure.Subject()) << ": "
      << FailureMessage(failure.Code());
  if (!failure.Reason().empty()) err << ": " << failure.Reason();
  err << "\n";
}

namespace {

mode_t PermissionsOf(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? status.st_mode & 07777 : 0644;
}

// The old file's whole records and the new ones, written as a new file beside
// the data file and renamed over it: at every instant, a kill or a full disk
// included, the data file is the old one or the old one with every new
// record, never between.
void WriteOldAndNew(KeyedRecordFile& records, bool exists, std::int64_t recordCount,
                    const std::vector<std::string>& added) {
  FileIo& io = records.Io();
  const std::filesystem::path work = ImportWorkPathFor(records.RealPath());
  const mode_t permissions = exists ? PermissionsOf(records.File().Descriptor()) : 0644;
  CommandSignals::RemoveOnSignal(work);
  try {
    SequentialWriter writer(work, SequentialWriter::Mode::CreateNew, io, permissions);
    ::fchmod(writer.Descriptor(), permissions);
    if (exists) {
      ::lseek(records.File().Descriptor(), 0, SEEK_SET);
      writer.CopyFrom(records.File().Descriptor(),
                      recordCount * static_cast<std::int64_t>(records.Params().recordLength));
    }
    for (const std::string& record : added) writer.Write(record);
    writer.Close();
    records.Close();
    ReplaceFile(records.RealDirectory(), records.RealPath().filename().string(), work.filename().string(), io);
  } catch (const Failure& failure) {
    io.Unlink(work.c_str());
    CommandSignals::Forget();
    // The work file is no name the user knows.
    throw Failure(failure.Code(), records.Params().fileName, failure.Reason());
  }
  CommandSignals::Forget();
}

}  // namespace

int AppendToDataFile(const ExchangeFormat& format, const std::filesystem::path& directory,
                     ImportedRecords imported, std::string_view label, std::string_view done,
                     std::ostream& out, std::ostream& err, FileIo& io) {
  try {
    CommandSignals signals;
    KeyedRecordFile records(directory, format.file, io);
    if (!HoldDataFile(records, format, err)) return 1;
    // A missing data file stays missing when nothing is added.
    bool exists = std::filesystem::exists(directory / format.file.fileName);
    if (exists) records.Open();
    std::int64_t recordCount = exists ? records.File().WholeRecords() : 0;
    FindClashesWithFile(format, exists ? KeysInFile(records.File(), recordCount) : std::unordered_set<std::string>{},
                        recordCount, label, imported);
    if (!imported.problems.empty()) {
      std::stable_sort(imported.problems.begin(), imported.problems.end(),
                       [](const ExchangeProblem& a, const ExchangeProblem& b) { return a.line < b.line; });
      for (const ExchangeProblem& problem : imported.problems) err << problem.text << "\n";
      return 1;
    }
    WriteOldAndNew(records, exists, recordCount, imported.records);
    out << done << " " << imported.records.size() << " " << format.recordsWord.substr(0, format.recordsWord.size() - (imported.records.size() == 1 ? 1 : 0)) << "\n";
    return 0;
  } catch (const Failure& failure) {
    SayFailure(failure, format.file.fileName, err);
    return 1;
  }
}

}  // namespace clubdex
