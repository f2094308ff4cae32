/*
 * Starts the statistics program on the terminal, with report mode as its only command-line mode.
 */
#include "ProgramMain.h"
#include "StatisticsProgram.h"
#include "StatisticsReport.h"

int main(int argc, char** argv) {
  using namespace clubdex;
  const std::vector<CommandLineMode> modes{ReportMode()};
  return RunOnTerminal(argc, argv, StatisticsIdentity(modes), RunStatisticsProgram);
}
