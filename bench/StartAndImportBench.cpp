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

// What the program does at start before its menu: open, read and index.
void BM_StartToIndex(benchmark::State& state) {
  Folder folder;
  WriteBytes(folder.Path() / "ClubdexM.Dat", RosterBytes(DistinctNames(kFullFile, 11)));
  HeadlessTerminal terminal;
  Console console(terminal);
  PlayerBuffer buffer{};
  for (auto _ : state) {
    KeyedRecordFile records(folder.Path(), RosterFileParams());
    OpenAndIndex(console, records, buffer);
    benchmark::DoNotOptimize(records.RecordCount());
  }
}
BENCHMARK(BM_StartToIndex)->Arg(kFullFile)->Unit(benchmark::kMillisecond);

// The floor for the same file: read it and std::sort its keys.
void BM_IndexFloor(benchmark::State& state) {
  Folder folder;
  WriteBytes(folder.Path() / "ClubdexM.Dat", RosterBytes(DistinctNames(kFullFile, 11)));
  for (auto _ : state) {
    RecordFile file(folder.Path() / "ClubdexM.Dat", kPlayerRecordLength);
    file.Open();
    std::vector<std::array<char, kKeyLength>> keys(static_cast<std::size_t>(file.WholeRecords()));
    file.ReadSequence(1, file.WholeRecords(), [&](std::int64_t n, std::span<const char> record) {
      std::copy_n(record.begin(), kKeyLength, keys[static_cast<std::size_t>(n - 1)].begin());
    });
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
      return std::memcmp(a.data(), b.data(), kKeyLength) < 0;
    });
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_IndexFloor)->Arg(kFullFile)->Unit(benchmark::kMillisecond);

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
