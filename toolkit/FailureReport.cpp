#include "FailureReport.h"

#include <new>
#include <string>

#include "Failure.h"

namespace clubdex {

namespace {

constexpr int kFailureExitStatus = 1;
// Keys typed just before the failure are not taken as the answer.
constexpr double kDelayBeforeKeyWait = 0.5;

[[noreturn]] void HitAnyKeyAndExit(Console& console, const std::function<void()>& closeFiles) {
  closeFiles();
  console.PutText("", true);
  console.PutText("Hit any key to return to system", false);
  console.Present();
  Terminal& terminal = console.Backend();
  terminal.Sleep(kDelayBeforeKeyWait);
  terminal.DiscardTypedKeys();
  while (terminal.PollKey().text.empty()) terminal.WaitForKey(-1);
  console.PutText("", true);
  console.Present();
  ExitThrough(terminal, kFailureExitStatus);
}

[[noreturn]] void ReportFailure(Console& console, std::string_view moduleName, const Failure& failure,
                                const std::function<void()>& closeFiles) {
  console.SetColor(7, 0);
  console.PutText("", true);
  console.PutText(std::string(FailureMessage(failure.Code())) + " in module " +
                      std::string(moduleName) + " at address " + failure.Address(),
                  true);
  HitAnyKeyAndExit(console, closeFiles);
}

}  // namespace

void RunWithFailureReport(Console& console, std::string_view moduleName,
                          const std::function<void()>& body,
                          const std::function<void()>& closeFiles) {
  try {
    try {
      body();
    } catch (const std::bad_alloc&) {
      throw Failure(FailureCode::OutOfMemory);
    }
  } catch (const Failure& failure) {
    ReportFailure(console, moduleName, failure, closeFiles);
  } catch (const BreakRequested&) {
    ReportBreak(console, closeFiles);
  } catch (const TerminationRequested& termination) {
    closeFiles();
    console.Present();
    ExitThrough(console.Backend(), 128 + termination.Signal());
  }
}

void ReportBreak(Console& console, const std::function<void()>& closeFiles) {
  console.SetColor(7, 0);
  console.PutText("*Break*", true);
  HitAnyKeyAndExit(console, closeFiles);
}

}  // namespace clubdex
