// The exchange commands of the built programs against the sqlite3 shell on
// the same CSV, run side by side (paired, alternating), with each command's
// peak memory. Usage: measure_exchange <bin-dir> [runs]
// Prints a Markdown table; the data comes from a fixed seed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Rows in each generated CSV; DistinctNames draws until it has this many.
constexpr int kRecords = 32767;

// Wall time and peak resident size of one finished child.
struct Run {
  double seconds = 0;
  long peakKilobytes = 0;
};

// Runs argv in folder with its standard input from input (or /dev/null) and
// its standard output to /dev/null.
Run RunCommand(const std::vector<std::string>& argv, const fs::path& folder, const std::string& input = "") {
  // The clock starts before fork, so a run's time covers process start, exec and exit as well as
  // the command itself.
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    // Exit codes 126 (folder not entered) and 127 (exec failed) reach the parent as non-zero
    // statuses, which throw below.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    // Both standard output and standard error go to /dev/null, so nothing the command prints shows
    // up.
    int out = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::vector<char*> args;
    // execvp wants non-const char pointers; the strings in argv outlive the call, and the list
    // ends with the null pointer exec requires.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKilobytes = usage.ru_maxrss;
  // A signal death or any non-zero exit throws, naming the program and its first argument; main
  // catches it and stops.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("failed: " + argv[0] + " " + (argv.size() > 1 ? argv[1] : ""));
  }
  return run;
}

// Draws shortest to longest letters and spaces, then trims trailing spaces; the result may be
// shorter than shortest, and one made only of spaces becomes "x" so a field is never empty.
std::string RandomText(std::mt19937& random, int shortest, int longest) {
  static const std::string kLetters = "abcdefghijklmnopqrstuvwxyz ";
  std::uniform_int_distribution<int> length(shortest, longest);
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  std::string text;
  for (int i = length(random); i > 0; --i) text += kLetters[letter(random)];
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? "x" : text;
}

// Names as one word, or as people's names are written, "SURNAME, FIRST",
// which a CSV must quote.
std::vector<std::string> DistinctNames(std::mt19937& random, bool withComma) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::uniform_int_distribution<int> length(8, 20);
  std::uniform_int_distribution<int> surname(4, 12);
  std::uniform_int_distribution<int> first(3, 8);
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  auto word = [&](int letters) {
    std::string text;
    for (int i = letters; i > 0; --i) text.push_back(static_cast<char>(letter(random)));
    return text;
  };
  // Draws until kRecords distinct names, the set dropping repeats; with commas a name looks like
  // "ABCDE, FGH".
  while (static_cast<int>(names.size()) < kRecords) {
    const std::string name = withComma ? word(surname(random)) + ", " + word(first(random)) : word(length(random));
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

// A field as a CSV writes it: quoted when it holds a comma.
std::string Field(const std::string& text) {
  // Generated text holds only letters, spaces and commas, never a quote, so wrapping in quotes
  // suffices without doubling any.
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

// Free text; with commas, a comma after about one word in six, as notes are
// written.
std::string Sentence(std::mt19937& random, int shortest, int longest, bool withCommas) {
  // With commas the text is drawn 8 shorter, leaving room for the commas inserted below.
  std::string text = RandomText(random, shortest, withCommas ? longest - 8 : longest);
  if (!withCommas) return text;
  std::uniform_int_distribution<int> comma(0, 5);
  // Each comma goes just before a space, moving it to at + 1, so the next search starts at at + 2;
  // insertion stops once the text reaches longest, so it never exceeds it.
  for (std::size_t at = text.find(' '); at != std::string::npos && text.size() < static_cast<std::size_t>(longest);
       at = text.find(' ', at + 2)) {
    if (comma(random) == 0) text.insert(at, ",");
  }
  return text;
}

// Writes a header and one row per name with CRLF line ends: random address, emergency and
// restriction text around fixed phones, age and dates, and an empty last field.
void WritePlayersCsv(const fs::path& file, std::mt19937& random, bool realNames) {
  std::ofstream out(file, std::ios::binary);
  out << "PlayerName,StreetAdd,CityStateZip,HomePhone,PlayerAgeHgtWgt,EmergencyName,EmergencyPhone,"
         "PositionsCanPlay,DateSignedUp,PassedPhysicalDate,PhysicalRestrictions,Marked\r\n";
  // The names are all drawn first, then each row's text, so both come from one random stream in a
  // fixed order.
  for (const std::string& name : DistinctNames(random, realNames)) {
    out << Field(name) << "," << RandomText(random, 8, 25) << "," << RandomText(random, 10, 25) << ",217-555-0148,"
        << "11 4ft9 78lb," << RandomText(random, 6, 25) << ",217-555-0190," << RandomText(random, 5, 20)
        << ",03/02/26,02/20/26," << RandomText(random, 1, 30) << ",\r\n";
  }
}

void WriteCommentsCsv(const fs::path& file, std::mt19937& random, bool realNames) {
  std::ofstream out(file, std::ios::binary);
  out << "PlayerName,Date,Line1,Line2,Line3,Line4,Line5,Line6,Line7,Line8,Line9,Line10,Line11,Line12,Line13\r\n";
  for (const std::string& name : DistinctNames(random, realNames)) {
    out << Field(name) << ",12/13/26";
    // Thirteen free-text lines per record, quoted when they hold commas.
    for (int line = 0; line < 13; ++line) out << "," << Field(Sentence(random, 20, 70, realNames));
    out << "\r\n";
  }
}

// Every column is text, as in the CSV header, with an index on PlayerName that sqlite3 maintains
// during its import.
const char* kPlayersTable =
    "create table players(PlayerName text, StreetAdd text, CityStateZip text, HomePhone text, "
    "PlayerAgeHgtWgt text, EmergencyName text, EmergencyPhone text, PositionsCanPlay text, DateSignedUp text, "
    "PassedPhysicalDate text, PhysicalRestrictions text, Marked text); create index playersByName on players(PlayerName);";
const char* kCommentsTable =
    "create table comments(PlayerName text, Date text, Line1 text, Line2 text, Line3 text, Line4 text, "
    "Line5 text, Line6 text, Line7 text, Line8 text, Line9 text, Line10 text, Line11 text, Line12 text, "
    "Line13 text); create index commentsByName on comments(PlayerName);";

// One table row: our program's and sqlite3's seconds per run, and our largest peak in kilobytes.
struct Comparison {
  std::string command;
  std::string against;
  std::vector<double> ours, theirs;
  long peak = 0;
};

// The middle of the sorted copy, the upper of the two middles for an even count; with the default
// 9 runs it is the fifth smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The data manager's commands on a full team, alone: medians and peaks.
struct Alone {
  std::string command;
  std::vector<std::string> argv;
  std::vector<double> seconds;
  long peak = 0;
};

// Builds a full team in its own folder by importing both CSVs, then times the data manager's vCard
// and backup commands alone, with no sqlite3 counterpart.
std::vector<Alone> MeasureDataManager(const fs::path& bin, const fs::path& work, int runs) {
  const std::string dataManager = (bin / "ClubdexD").string();
  // The seed Measure also uses, so with plain names both see the same data.
  std::mt19937 random(20261213);
  WritePlayersCsv(work / "players.csv", random, false);
  WriteCommentsCsv(work / "comments.csv", random, false);
  const fs::path full = work / "full";
  fs::create_directory(full);
  RunCommand({(bin / "ClubdexM").string(), "--import", (work / "players.csv").string()}, full);
  RunCommand({(bin / "ClubdexC").string(), "--import", (work / "comments.csv").string()}, full);
  std::vector<Alone> alone{
      {"`ClubdexD --vcard team.vcf`", {dataManager, "--vcard", "team.vcf"}, {}, 0},
      {"`ClubdexD --backup` (37.9 MB, read back)", {dataManager, "--backup", "backups"}, {}, 0},
  };
  for (int run = 0; run < runs; ++run) {
    // A fresh, empty backups folder each run, removed after it, so no run backs up into an earlier
    // run's copies.
    fs::create_directory(full / "backups");
    for (Alone& row : alone) {
      const Run ours = RunCommand(row.argv, full);
      row.seconds.push_back(ours.seconds);
      row.peak = std::max(row.peak, ours.peakKilobytes);
    }
    fs::remove_all(full / "backups");
  }
  fs::remove_all(full);
  return alone;
}

// The four commands against sqlite3's, on one data set, in paired runs.
std::vector<Comparison> Measure(const fs::path& bin, const fs::path& work, bool realNames, int runs) {
  const std::string roster = (bin / "ClubdexM").string();
  const std::string comments = (bin / "ClubdexC").string();
  std::mt19937 random(20261213);
  WritePlayersCsv(work / "players.csv", random, realNames);
  WriteCommentsCsv(work / "comments.csv", random, realNames);
  const fs::path full = work / "full";
  fs::create_directory(full);
  // Both programs import into full, which the export rows then read.
  RunCommand({roster, "--import", (work / "players.csv").string()}, full);
  RunCommand({comments, "--import", (work / "comments.csv").string()}, full);
  // sqlite3 runs the schema statement, then the dot-command, which skips the header row; the CSV
  // lies one level above full.
  RunCommand({"sqlite3", "full.db", kPlayersTable, ".import --csv --skip 1 ../players.csv players"}, full);
  RunCommand({"sqlite3", "full.db", kCommentsTable, ".import --csv --skip 1 ../comments.csv comments"}, full);

  // Marks rows of the comma-name data set in the command column.
  const std::string data = realNames ? ", names \"SURNAME, FIRST\"" : "";
  std::vector<Comparison> table{
      {"`ClubdexM --export -`" + data, "`select ... order by PlayerName` (CSV)", {}, {}},
      {"`ClubdexM --import` into an empty folder" + data, "`.import --csv` into a table with an index", {}, {}},
      {"`ClubdexC --export -`" + data, "`select ... order by PlayerName` (CSV)", {}, {}},
      {"`ClubdexC --import` into an empty folder" + data, "`.import --csv` into a table with an index", {}, {}},
  };
  auto keepPeak = [](Comparison& row, const Run& run) { row.peak = std::max(row.peak, run.peakKilobytes); };
  for (int run = 0; run < runs; ++run) {
    // Each export runs twice, once for the peak memory and once for the time.
    keepPeak(table[0], RunCommand({roster, "--export", "-"}, full));
    table[0].ours.push_back(RunCommand({roster, "--export", "-"}, full).seconds);
    table[0].theirs.push_back(
        RunCommand({"sqlite3", "-csv", "-header", "full.db", "select * from players order by PlayerName"}, full)
            .seconds);
    table[2].ours.push_back(RunCommand({comments, "--export", "-"}, full).seconds);
    keepPeak(table[2], RunCommand({comments, "--export", "-"}, full));
    table[2].theirs.push_back(
        RunCommand({"sqlite3", "-csv", "-header", "full.db", "select * from comments order by PlayerName"}, full)
            .seconds);
    // Each import pair gets a new empty folder per run and program, ours first and then sqlite3
    // making new.db beside it.
    for (int program = 0; program < 2; ++program) {
      const fs::path empty = work / ("empty" + std::to_string(run) + "-" + std::to_string(program));
      fs::create_directory(empty);
      Comparison& row = table[program == 0 ? 1 : 3];
      const std::string csv = (work / (program == 0 ? "players.csv" : "comments.csv")).string();
      Run ours = RunCommand({program == 0 ? roster : comments, "--import", csv}, empty);
      row.ours.push_back(ours.seconds);
      keepPeak(row, ours);
      // csv is an absolute path under work, so it resolves from inside the empty folder.
      const std::string import = std::string(".import --csv --skip 1 ") + csv + (program == 0 ? " players" : " comments");
      row.theirs.push_back(
          RunCommand({"sqlite3", "new.db", program == 0 ? kPlayersTable : kCommentsTable, import}, empty).seconds);
      fs::remove_all(empty);
    }
  }
  fs::remove_all(full);
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Usage: measure_exchange <bin-dir> [runs]\n";
    return 2;
  }
  const fs::path bin = fs::absolute(argv[1]);
  // Nine runs unless a count is given.
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  char pattern[] = "/tmp/clubdex-exchange-XXXXXX";
  const fs::path work = ::mkdtemp(pattern);
  std::vector<Comparison> table;
  std::vector<Alone> alone;
  // Any failing command throws out of both measurements; the temporary folder is still removed and
  // the exit status is 1.
  try {
    alone = MeasureDataManager(bin, work, runs);
    // Plain names first, then "SURNAME, FIRST" names, giving eight comparison rows.
    for (bool realNames : {false, true}) {
      for (Comparison& row : Measure(bin, work, realNames, runs)) table.push_back(std::move(row));
    }
  } catch (const std::exception& failure) {
    std::cerr << "measure_exchange: " << failure.what() << "\n";
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);
  std::printf("| command | Clubdex | sqlite3 | against | ratio | Clubdex peak memory |\n|---|---|---|---|---|---|\n");
  for (const Comparison& row : table) {
    // Medians in milliseconds, and peaks divided by 1024 for MB; a ratio above 1 means ours took
    // longer, e.g. 120 ms against 80 ms prints 1.50.
    const double ours = Median(row.ours) * 1000, theirs = Median(row.theirs) * 1000;
    std::printf("| %s | %.1f ms | %.1f ms | %s | %.2f | %.1f MB |\n", row.command.c_str(), ours, theirs,
                row.against.c_str(), ours / theirs, row.peak / 1024.0);
  }
  // Then the data manager's rows, each with its median time and its peak over all runs.
  std::printf("\n| data manager command, 32,767 players | time | peak memory |\n|---|---|---|\n");
  for (const Alone& row : alone) {
    std::printf("| %s | %.1f ms | %.1f MB |\n", row.command.c_str(), Median(row.seconds) * 1000, row.peak / 1024.0);
  }
  return 0;
}
