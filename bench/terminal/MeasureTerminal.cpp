// Measures the built roster program in a pseudo-terminal, as a person would
// meet it: time from start to the menu, and what an idle menu costs.
// Usage: measure_terminal <bin-dir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "PtySession.h"

namespace {

using clubdex::e2e::PtyOptions;
using clubdex::e2e::PtySession;
using clubdex::e2e::TempDir;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WritePlayers(const std::filesystem::path& file, int count) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < count; ++i) {
    std::string record = "PLAYER " + std::to_string((i * 7919) % 100000);
    record.resize(211, ' ');
    out << record;
  }
}

// Start to the welcome screen's key prompt, then a key to the drawn menu.
void MeasureStart(const std::string& program, int records) {
  TempDir dir;
  WritePlayers(dir.Path() / "ClubdexM.Dat", records);
  Clock::time_point start = Clock::now();
  PtySession session(PtyOptions{.program = program, .workDir = dir.Path()});
  if (!session.WaitForRow(23, "Press any key to continue...")) return;
  double toWelcome = MillisecondsSince(start);
  Clock::time_point keyAt = Clock::now();
  session.Send(" ");
  if (!session.WaitForRow(15, "8 - <Q>uit")) return;
  double toMenu = MillisecondsSince(keyAt);
  std::printf("| start to menu, %d records | %.1f ms (welcome %.1f ms + key to menu %.1f ms) |\n",
              records, toWelcome + toMenu, toWelcome, toMenu);
  session.Send("q");
}

void MeasureIdle(const std::string& program, int seconds) {
  TempDir dir;
  PtySession session(PtyOptions{.program = program, .workDir = dir.Path()});
  if (!session.WaitForRow(23, "Press any key to continue...")) return;
  session.Send(" ");
  if (!session.WaitForRow(15, "8 - <Q>uit")) return;
  session.PumpFor(std::chrono::milliseconds(500));
  double cpuBefore = session.CpuSeconds();
  std::size_t bytesBefore = session.BytesReceived();
  session.PumpFor(std::chrono::seconds(seconds));
  double cpu = session.CpuSeconds() - cpuBefore;
  double bytes = static_cast<double>(session.BytesReceived() - bytesBefore);
  std::printf("| idle at the menu, %d s | %.3f %% of one core, %.1f bytes/s |\n", seconds,
              100.0 * cpu / seconds, bytes / seconds);
  session.Send("q");
}

}  // namespace

int main(int argc, char** argv) {
  std::string binDir = std::filesystem::absolute(argc > 1 ? argv[1] : ".").string();
  std::string program = binDir + "/ClubdexM";
  std::printf("| measurement | result |\n|---|---|\n");
  for (int records : {0, 234, 32767}) MeasureStart(program, records);
  MeasureIdle(program, 10);
  return 0;
}
