// Measures the built programs in a pseudo-terminal, as a person meets them:
// time from start to the menu, what an idle menu costs, how long a key takes
// to its finished screen, and a purge of a full file. Prints a Markdown table.
// Usage: measure_terminal <bin-dir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MeasureRows.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace {

using clubdex::e2e::Keys::Enter;
using clubdex::e2e::Keys::Esc;
using clubdex::e2e::Keys::PgDn;
using clubdex::e2e::kMessageTone;
using clubdex::e2e::PtyOptions;
using clubdex::e2e::PtySession;
using clubdex::e2e::TempDir;
using clubdex::bench::Clock;
using clubdex::bench::Format;
using clubdex::bench::MillisecondsSince;
using clubdex::bench::Row;

constexpr int kFullFile = 32767;
constexpr int kRepeats = 20;

void WriteRecords(const std::filesystem::path& file, int count, std::size_t length, int marked = 0) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < count; ++i) {
    std::string record = "PLAYER " + std::to_string((i * 7919) % 100000);
    record.resize(length, ' ');
    if (i < marked) record[210] = '*';
    out << record;
  }
}

struct Timing {
  double median;
  double worst;
};

Timing Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples.back()};
}

// Sends keys and returns the milliseconds until the last byte of the screen
// update that shows text on the row.
double TimeKey(PtySession& session, std::string_view keys, int row, std::string_view text) {
  Clock::time_point start = Clock::now();
  session.Send(keys);
  auto shown = session.WaitForRow(row, text);
  if (!shown) {
    std::fprintf(stderr, "%s\n", shown.message());
    return -1;
  }
  // The update ends at the first short quiet spell; the clock's next tick
  // is a separate update and does not count.
  for (auto last = session.LastOutputTime();; last = session.LastOutputTime()) {
    session.PumpFor(std::chrono::milliseconds(3));
    if (session.LastOutputTime() == last) break;
  }
  return std::chrono::duration<double, std::milli>(session.LastOutputTime() - start).count();
}

struct Program {
  std::string path;
  std::string dataFile;
  std::size_t recordLength;
};

void MeasureStart(const Program& program, int records) {
  TempDir dir;
  WriteRecords(dir.Path() / program.dataFile, records, program.recordLength);
  Clock::time_point start = Clock::now();
  PtySession session(PtyOptions{.program = program.path, .workDir = dir.Path()});
  if (!session.WaitForRow(23, "Press any key to continue...")) return;
  double toWelcome = MillisecondsSince(start);
  double toMenu = TimeKey(session, " ", 6, "Press <Esc> to quit");
  Row("start to menu, " + std::filesystem::path(program.path).filename().string() + ", " + program.dataFile + ", " +
          std::to_string(records) + " records",
      Format("%.1f ms (welcome screen %.1f ms, key to menu %.1f ms)", toWelcome + toMenu, toWelcome,
             toMenu));
  session.Send("q");
}

std::unique_ptr<PtySession> StartAtMenu(const std::string& program, const std::filesystem::path& dir) {
  auto session = std::make_unique<PtySession>(PtyOptions{.program = program, .workDir = dir});
  (void)session->WaitForRow(23, "Press any key to continue...");
  session->Send(" ");
  (void)session->WaitForRow(6, "Press <Esc> to quit");
  return session;
}

void MeasureIdle(const std::string& program, int seconds) {
  TempDir dir;
  auto started = StartAtMenu(program, dir.Path());
  PtySession& session = *started;
  session.PumpFor(std::chrono::milliseconds(500));
  double cpuBefore = session.CpuSeconds();
  std::size_t bytesBefore = session.BytesReceived();
  session.PumpFor(std::chrono::seconds(seconds));
  double cpu = session.CpuSeconds() - cpuBefore;
  double bytes = static_cast<double>(session.BytesReceived() - bytesBefore);
  Row("idle at the menu for " + std::to_string(seconds) + " s",
      Format("%.3f %% of one core, %.1f bytes/s to the terminal", 100.0 * cpu / seconds, bytes / seconds));
  session.Send("q");
}

// One player short of a full file: a full one is refused at the add form's
// first screen, before anything can be typed.
constexpr int kKeysFile = kFullFile - 1;

void MeasureKeys(const std::string& program) {
  TempDir dir;
  WriteRecords(dir.Path() / "ClubdexM.Dat", kKeysFile, 211);
  auto started = StartAtMenu(program, dir.Path());
  PtySession& session = *started;

  std::vector<double> menu, esc;
  for (int i = 0; i < kRepeats; ++i) {
    menu.push_back(TimeKey(session, "3", 4, "Press <Enter> to print a list of all Records"));
    esc.push_back(TimeKey(session, Esc, 6, "Press <Esc> to quit"));
  }
  Timing m = Summarise(menu), e = Summarise(esc);
  Row("menu key 3 to its screen", Format("median %.2f ms, worst %.2f ms", m.median, m.worst));
  Row("Esc back to the menu",
      Format("median %.2f ms, worst %.2f ms", e.median, e.worst));

  session.Send("1");
  (void)session.WaitForRow(4, "Press <Enter> to add or edit a record");
  session.Send(Enter);
  (void)session.WaitForRow(5, "PlayerName:");
  std::vector<double> edit;
  std::string typed;
  for (int i = 0; i < kRepeats; ++i) {
    typed += static_cast<char>('a' + i);
    edit.push_back(TimeKey(session, typed.substr(i), 5, typed));
  }
  Timing f = Summarise(edit);
  Row("typing in a field to the redrawn field", Format("median %.2f ms, worst %.2f ms", f.median, f.worst));
  session.Send(Esc);  // the field keeps its start text; the empty name is refused
  (void)session.WaitForRow(22, "You MUST enter a Key Name");
  session.PumpFor(kMessageTone);  // a key typed while its tone sounds is dropped
  session.Send(" ");
  (void)session.WaitForRow(4, "Press <Enter> to add or edit a record");
  session.Send(Esc);
  (void)session.WaitForRow(6, "Press <Esc> to quit");

  session.Send("2");
  (void)session.WaitForRow(4, "Press <Enter> to view a record");
  session.Send(Enter);
  (void)session.WaitForRow(5, "Player Name :");
  session.Send("1");
  session.Send(Enter);
  const std::string ofAll = " of " + std::to_string(kKeysFile);
  (void)session.WaitForRow(4, "Record Number: 1" + ofAll);
  std::vector<double> pages;
  for (int i = 0; i < kRepeats; ++i) {
    pages.push_back(TimeKey(session, PgDn, 4, "Record Number: " + std::to_string(i + 2) + ofAll));
  }
  Timing p = Summarise(pages);
  Row("PgDn in the browser, " + std::to_string(kKeysFile) + " records", Format("median %.2f ms, worst %.2f ms", p.median, p.worst));
  session.Send(Esc);
  session.Send("q");
}

void MeasurePurge(const std::string& program) {
  TempDir dir;
  WriteRecords(dir.Path() / "ClubdexM.Dat", kFullFile, 211, 1000);
  auto started = StartAtMenu(program, dir.Path());
  PtySession& session = *started;
  session.Send("4");
  (void)session.WaitForRow(8, ">>> W A R N I N G <<<");
  Clock::time_point start = Clock::now();
  session.Send(Enter);
  if (!session.WaitForRow(23, "Press any key to continue...", std::chrono::seconds(60))) return;
  Row("purge of 32767 records (1000 marked), to its last screen", Format("%.0f ms", MillisecondsSince(start)));
  session.Send(" ");
  session.Send("q");
}

}  // namespace

int main(int argc, char** argv) {
  std::string binDir = std::filesystem::absolute(argc > 1 ? argv[1] : ".").string();
  Program roster{binDir + "/ClubdexM", "ClubdexM.Dat", 211};
  Program comments{binDir + "/ClubdexC", "ClubdexC.Dat", 944};
  Program dataManager{binDir + "/ClubdexD", "ClubdexM.Dat", 211};
  // One start first, unmeasured: the first start after a build also reads
  // the program and its libraries from disk.
  {
    TempDir dir;
    StartAtMenu(roster.path, dir.Path())->Send("q");
  }
  std::printf("| measurement | result |\n|---|---|\n");
  for (int records : {0, 234, kFullFile}) MeasureStart(roster, records);
  if (std::filesystem::exists(comments.path)) MeasureStart(comments, kFullFile);
  if (std::filesystem::exists(dataManager.path)) MeasureStart(dataManager, kFullFile);
  MeasureIdle(roster.path, 10);
  MeasureKeys(roster.path);
  MeasurePurge(roster.path);
  return 0;
}
