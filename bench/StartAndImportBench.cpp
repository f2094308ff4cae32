// Start-up indexing of a full roster file against its floor, and a large
// import, measured side by side; write-results turns them into the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "CommentRecord.h"
#include "CommentsProgram.h"
#include "ExchangeCommands.h"
#include "HeadlessTerminal.h"
#include "OpenAndIndex.h"
#include "PlayerExchange.h"
#include "RosterProgram.h"

namespace clubdex {
namespace {

// count different names of 8 to 20 random capitals.
std::vector<std::string> DistinctNames(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::uniform_int_distribution<int> length(8, 20);
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  while (static_cast<int>(names.size()) < count) {
    std::string name;
    for (int i = length(random); i > 0; --i) name.push_back(static_cast<char>(letter(random)));
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

std::string PlayerRecordOf(const std::string& name) {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  StoreField(record, kPlayerName, name);
  StoreField(record, kStreetAdd, "14 Birch Lane");
  StoreField(record, kCityStateZip, "Springfield IL 62704");
  StoreField(record, kHomePhone, "217-555-0148");
  return std::string(record.begin(), record.end());
}

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "clubdex-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void SyncFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR);
  ::fsync(fd);
  ::close(fd);
}

std::string RosterBytes(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) bytes += PlayerRecordOf(name);
  return bytes;
}

constexpr int kFullFile = 32767;

std::string CommentRecordOf(const std::string& name) {
  CommentBuffer record;
  record.fill(' ');
  StoreField(record, kPlayerNameField, name);
  StoreField(record, kCommentDateField, "12/13/26");
  for (int line = 1; line <= 13; ++line) StoreField(record, CommentLineField(line), "Good arm, steady at the plate");
  return std::string(record.begin(), record.end());
}

// A full data file of one program: its parameters and its bytes.
struct FullFile {
  RecordFileParams params;
  std::string bytes;
};

FullFile FullFileOf(int program) {
  std::string bytes;
  const std::vector<std::string> names = DistinctNames(kFullFile, 11);
  for (const std::string& name : names) bytes += program == 0 ? PlayerRecordOf(name) : CommentRecordOf(name);
  return {program == 0 ? RosterFileParams() : CommentsFileParams(), std::move(bytes)};
}

// What the program does at start before its menu: open, read and index.
// Argument 0 is the roster file, 1 the comments file.
void BM_StartToIndex(benchmark::State& state) {
  Folder folder;
  const FullFile full = FullFileOf(static_cast<int>(state.range(0)));
  WriteBytes(folder.Path() / full.params.fileName, full.bytes);
  HeadlessTerminal terminal;
  Console console(terminal);
  std::vector<char> buffer(full.params.recordLength);
  for (auto _ : state) {
    KeyedRecordFile records(folder.Path(), full.params);
    OpenAndIndex(console, records, buffer);
    benchmark::DoNotOptimize(records.RecordCount());
  }
}
BENCHMARK(BM_StartToIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor for the same file: read it whole in large blocks and std::sort
// its keys.
void BM_IndexFloor(benchmark::State& state) {
  Folder folder;
  const FullFile full = FullFileOf(static_cast<int>(state.range(0)));
  const std::size_t length = full.params.recordLength;
  WriteBytes(folder.Path() / full.params.fileName, full.bytes);
  std::vector<char> block((1 << 20) / length * length);
  for (auto _ : state) {
    int fd = ::open((folder.Path() / full.params.fileName).c_str(), O_RDONLY);
    std::vector<std::array<char, kKeyLength>> keys;
    keys.reserve(kFullFile);
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) {
      for (std::size_t at = 0; at + length <= static_cast<std::size_t>(got); at += length) {
        std::copy_n(block.data() + at, kKeyLength, keys.emplace_back().begin());
      }
    }
    ::close(fd);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
      return std::memcmp(a.data(), b.data(), kKeyLength) < 0;
    });
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_IndexFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ClubdexM --import of 10,000 players into a file of 20,000.
void BM_Import10000Into20000(benchmark::State& state) {
  Folder folder;
  std::vector<std::string> names = DistinctNames(30000, 23);
  const std::string existing = RosterBytes(std::vector<std::string>(names.begin(), names.begin() + 20000));
  std::ostringstream csv;
  csv << "PlayerName,StreetAdd,CityStateZip,HomePhone\r\n";
  for (auto name = names.begin() + 20000; name != names.end(); ++name) {
    csv << *name << ",14 Birch Lane,\"Springfield, IL 62704\",217-555-0148\r\n";
  }
  WriteBytes(folder.Path() / "new.csv", csv.str());
  // The file as it would lie on disk: synced once, and cut back to its 20,000
  // records before each import, so that an import syncs only what it adds.
  const std::filesystem::path data = folder.Path() / "ClubdexM.Dat";
  WriteBytes(data, existing);
  SyncFile(data);
  const ExchangeFormat format = PlayerExchangeFormat();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::resize_file(data, existing.size());
    SyncFile(data);
    std::ostringstream out, err;
    state.ResumeTiming();
    int status = ImportCsv(format, folder.Path(), (folder.Path() / "new.csv").string(), out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_Import10000Into20000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace clubdex
