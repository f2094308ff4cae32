// Measures the built statistics program on a full team: 32,767 players and a
// comment record for every other one, made from fixed patterns. Times its
// start to the menu and a first page in a pseudo-terminal, and --report with
// its peak memory. Prints Markdown table rows.
// Usage: measure_statistics <bin-dir>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MeasureRows.h"
#include "PtySession.h"

namespace {

namespace fs = std::filesystem;
using namespace clubdex::bench;
using namespace clubdex::e2e;

constexpr int kPlayers = 32767;
// Seven runs, so each median is the fourth smallest time.
constexpr int kRuns = 7;

// A field's byte offset and width in a blank-filled player record.
struct Field {
  std::size_t offset;
  std::size_t width;
};
constexpr Field kName{0, 25}, kAge{87, 20}, kEmergencyName{107, 25}, kEmergencyPhone{132, 12},
    kPositions{144, 20}, kPhysical{172, 8}, kRestrictions{180, 30};
constexpr std::size_t kPlayerLength = 211, kCommentLength = 944;

// Writes at most width characters of text at the field's offset; a shorter text replaces only its
// own length, so the rest stays blank and the record keeps its length. E.g. "None" in
// kRestrictions changes bytes 180 to 183.
void Put(std::string& record, Field field, const std::string& text) {
  record.replace(field.offset, std::min(field.width, text.size()), text.substr(0, field.width));
}

// Distinct names: 7919 and 100000 share no factor.
std::string NameOf(int i) {
  char name[16];
  // i = 1 gives "PLAYER 07919" and i = 2 "PLAYER 15838"; every index below 100000 maps to a
  // different number.
  std::snprintf(name, sizeof name, "PLAYER %05d", (i * 7919) % 100000);
  return name;
}

std::string DateOf(int i) {
  char date[16];
  // Month 1 to 12, day 1 to 28 and year 24 to 26, so every date exists; i = 0 gives "01/01/24".
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", 1 + i % 12, 1 + i % 28, 24 + i % 3);
  return date;
}

// Writes both data files as fixed-length records; the modulus tests leave some players with an
// unknown age, no emergency name or phone, or a missing or vague physical date, giving the data a
// mix of those cases.
void WriteTeam(const fs::path& folder) {
  static const std::array<const char*, 5> kPositionTexts{"Pitcher, 1st base", "Catcher", "outfield/pitcher",
                                                         "2nd base, shortstop", ""};
  std::ofstream roster(folder / "ClubdexM.Dat", std::ios::binary);
  std::ofstream comments(folder / "ClubdexC.Dat", std::ios::binary);
  for (int i = 0; i < kPlayers; ++i) {
    std::string player(kPlayerLength, ' ');
    Put(player, kName, NameOf(i));
    Put(player, kAge, i % 50 == 0 ? "unknown" : std::to_string(8 + i % 8) + "  4 ft 9  78 lb");
    if (i % 29 != 0) Put(player, kEmergencyName, "Parent " + std::to_string(i));
    if (i % 13 != 0) Put(player, kEmergencyPhone, "217-555-0148");
    Put(player, kPositions, kPositionTexts[static_cast<std::size_t>(i) % kPositionTexts.size()]);
    // Every 20th player has no date, and of the rest every 37th has "soon" in its place.
    Put(player, kPhysical, i % 20 == 0 ? "" : i % 37 == 0 ? "soon" : DateOf(i));
    Put(player, kRestrictions, i % 9 == 0 ? "Asthma - inhaler" : "None");
    roster << player;
    // A comment record for each even index, 16,384 of the 32,767 players, carrying the player's
    // name, a date and one line of text.
    if (i % 2 == 0) {
      std::string comment(kCommentLength, ' ');
      comment.replace(0, NameOf(i).size(), NameOf(i));
      comment.replace(25, 8, DateOf(i + 5));
      comment.replace(34, 20, "A good game at last.");
      comments << comment;
    }
  }
}

struct Start {
  double toMenu = 0;     // the files read and the key taken
  double toWelcome = 0;  // "Press any key to continue..." shown
  double toPage = 0;     // from the menu key to the first page
};

// Starts the program in a pseudo-terminal and times three steps; if a screen does not appear in
// time, the times reached so far are returned and the rest stay 0.
Start MeasureStart(const std::string& program, const fs::path& folder) {
  Start start;
  const Clock::time_point began = Clock::now();
  PtySession session(PtyOptions{.program = program, .workDir = folder});
  if (!session.WaitForRow(23, "Press any key to continue...")) return start;
  start.toWelcome = MillisecondsSince(began);
  session.Send(" ");
  if (!session.WaitForRow(6, "Press <Esc> to quit")) return start;
  // Measured from the start too, so toMenu includes toWelcome.
  start.toMenu = MillisecondsSince(began);
  const Clock::time_point key = Clock::now();
  session.Send("3");
  if (!session.WaitForRow(4, "Physical exam due or missing")) return start;
  start.toPage = MillisecondsSince(key);
  (void)session.Settle();
  session.Send(Keys::Esc);
  if (session.WaitForRow(6, "Press <Esc> to quit")) session.Send("q");
  return start;
}

struct Report {
  double milliseconds = 0;
  long peakKilobytes = 0;
};

// ClubdexS --report in folder, its output thrown away.
Report RunReport(const std::string& program, const fs::path& folder) {
  const Clock::time_point began = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(out, STDOUT_FILENO);
    ::execl(program.c_str(), program.c_str(), "--report", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  // A failed run is reported, but its time is still counted.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "--report failed: %d\n", status);
  return {MillisecondsSince(began), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  // The program is ClubdexS in the given folder, or in the current one when none is given.
  const std::string program = fs::absolute(argc > 1 ? argv[1] : ".").string() + "/ClubdexS";
  TempDir folder;
  WriteTeam(folder.Path());
  // One run first, unmeasured: the first start after a build also reads the
  // program and its libraries from disk.
  MeasureStart(program, folder.Path());
  std::vector<double> welcome, menu, page, report;
  long peak = 0;
  // Each run times a start and then a report on the same files.
  for (int run = 0; run < kRuns; ++run) {
    const Start start = MeasureStart(program, folder.Path());
    welcome.push_back(start.toWelcome);
    menu.push_back(start.toMenu);
    page.push_back(start.toPage);
    const Report reported = RunReport(program, folder.Path());
    report.push_back(reported.milliseconds);
    peak = std::max(peak, reported.peakKilobytes);
  }
  std::printf("| measurement | result |\n|---|---|\n");
  // Key to menu is the difference of the two medians, not a median of the differences.
  Row("start to menu, 32767 players, 16384 comment records",
      Format("%.1f ms (files read %.1f ms, key to menu %.1f ms)", Median(menu),
             Median(welcome), Median(menu) - Median(welcome)));
  Row("menu key 3 to its first page (the statistic made when first asked for)", Format("%.2f ms", Median(page)));
  // ru_maxrss kilobytes divided by 1024 give the MB shown.
  Row("`ClubdexS --report`, the same team", Format("%.1f ms, peak memory %.1f MB", Median(report), peak / 1024.0));
  return 0;
}
