/*
 * Two screens shared by the file jobs. AskForPath asks for a file name and answers nothing on an
 * empty answer. RunJobAndReport runs a job that writes to two streams and then shows both in one
 * paged report.
 */
#include "JobScreens.h"

#include "Cp437.h"
#include "PromptBox.h"
#include "ReportPages.h"
#include "ScreenRoutines.h"

namespace clubdex {

std::optional<std::filesystem::path> AskForPath(Console& console, std::string_view title, std::string_view about,
                                                std::string_view what, std::string_view prompt) {
  ClearWorkArea(console);
  ShowTitle(console, title);
  CenterText(console, 4, about);
  CenterText(console, 5, what);
  const std::string typed = AskInBox(console, prompt, " Type it and press <Enter>; <Enter> alone returns ");
  if (typed.empty()) return std::nullopt;
  // Typed in the screen's code page; the file system's names are UTF-8.
  return std::filesystem::path(Cp437BytesToUtf8(typed));
}

void RunJobAndReport(DataManagerState& state, std::string_view title,
                     const std::function<int(std::ostream& out, std::ostream& err)>& job) {
  // Both streams collect in memory, and the report shows all of out's lines before err's, not
  // interleaved as they were written.
  std::ostringstream out, err;
  ClearWorkArea(state.console);
  ShowTitle(state.console, title);
  CenterText(state.console, 10, "Working...");
  // Present puts "Working..." on the screen before the job starts.
  state.console.Present();
  // The job's exit status is dropped; the report shows only what the job wrote.
  RunOnTheTeam(state, [&] { job(out, err); });
  ShowReport(state.console, title, LinesOf({out.str(), err.str()}));
}

}  // namespace clubdex
