/*
 * Google Benchmark timings of the roster's record file: opening and indexing a file of random
 * names, sorting a name index from scratch and after one appended key, and finding names through a
 * loaded index. Each file lives in its own temporary directory, which RosterFile deletes when it
 * goes out of scope. Fixed seeds give every run the same data, so results from separate runs can
 * be compared.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "HeadlessTerminal.h"
#include "KeyedRecordFile.h"
#include "OpenAndIndex.h"
#include "RosterProgram.h"

namespace clubdex {
namespace {

constexpr std::size_t kLength = kPlayerRecordLength;

std::string RandomName(std::mt19937& random) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::uniform_int_distribution<int> length(4, 20);
  std::string name;
  for (int i = length(random); i > 0; --i) name.push_back(static_cast<char>(letter(random)));
  // Pads with blanks to one record length, so names written back to back form a file of whole
  // records.
  name.resize(kLength, ' ');
  return name;
}

// A roster file of count random players in a fresh directory.
class RosterFile {
 public:
  explicit RosterFile(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "clubdex-bench-XXXXXX").string();
    directory_ = ::mkdtemp(pattern.data());
    // A fixed seed, so every run indexes the same file.
    std::mt19937 random(42);
    std::ofstream out(directory_ / "ClubdexM.Dat", std::ios::binary);
    for (int i = 0; i < count; ++i) out << RandomName(random);
  }
  ~RosterFile() { std::filesystem::remove_all(directory_); }
  const std::filesystem::path& Directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

void BM_OpenAndIndex(benchmark::State& state) {
  RosterFile file(static_cast<int>(state.range(0)));
  HeadlessTerminal terminal;
  Console console(terminal);
  PlayerBuffer buffer{};
  for (auto _ : state) {
    // Built inside the loop so each iteration opens and indexes the file anew rather than reusing
    // a loaded index.
    KeyedRecordFile records(file.Directory(), RosterFileParams());
    OpenAndIndex(console, records, buffer);
    benchmark::DoNotOptimize(records.RecordCount());
  }
}
BENCHMARK(BM_OpenAndIndex)->Arg(234)->Arg(5000)->Arg(32767)->Unit(benchmark::kMillisecond);

NameIndex RandomIndex(int count) {
  std::mt19937 random(7);
  NameIndex index;
  index.Resize(count);
  for (int i = 1; i <= count; ++i) index.Set(i, i, RandomName(random));
  return index;
}

void BM_SortIndex(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  NameIndex unsorted = RandomIndex(count);
  for (auto _ : state) {
    // The copy is untimed, so each iteration sorts the same unsorted entries.
    state.PauseTiming();
    NameIndex index = unsorted;
    state.ResumeTiming();
    index.Sort(count);
    benchmark::DoNotOptimize(index[1]);
  }
}
BENCHMARK(BM_SortIndex)->Arg(234)->Arg(5000)->Arg(32767)->Unit(benchmark::kMillisecond);

// The re-sort after one append: a sorted index with a new key at the end.
void BM_SortIndexAfterAppend(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  NameIndex sorted = RandomIndex(count);
  // Sorts all but the last entry, leaving one unsorted key at the end as an append would.
  sorted.Sort(count - 1);
  for (auto _ : state) {
    state.PauseTiming();
    NameIndex index = sorted;
    state.ResumeTiming();
    index.Sort(count);
    benchmark::DoNotOptimize(index[1]);
  }
}
BENCHMARK(BM_SortIndexAfterAppend)->Arg(234)->Arg(5000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_FindByName(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  RosterFile file(count);
  KeyedRecordFile records(file.Directory(), RosterFileParams());
  PlayerBuffer buffer{};
  records.Open();
  records.LoadIndex(buffer);
  std::vector<std::string> names;
  // A step of count / 100 + 1 picks about a hundred names spread over the index: 78 for 234
  // records (step 3), 100 for 32767 (step 328).
  for (int i = 1; i <= count; i += count / 100 + 1) {
    names.emplace_back(TrimTrailingBlanks(records.Index()[i].Key()));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    bool found = records.FindByName(names[next++ % names.size()], buffer);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindByName)->Arg(234)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace clubdex

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
