/*
 * Turns whatever escapes the program's body into an ending. A Failure, including an out-of-memory
 * turned into one, is shown with its module and address. A break shows *Break*. Both then close
 * the files and wait for a key before exiting with status 1. A refusal exits with status 1 without
 * waiting, and a termination signal exits with 128 plus its number. Failures, breaks and refusals
 * also leave a one-line exit note on the terminal backend.
 */
#include "FailureReport.h"

#include <new>
#include <string>

#include "Failure.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr int kFailureExitStatus = 1;
// Keys typed just before the failure are not taken as the answer.
constexpr double kDelayBeforeKeyWait = 0.5;

// Files are closed before the prompt. The sleep and discard drop keys typed before the message
// appeared, and the loop repeats until a key with text arrives.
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

std::string ModuleName(std::string_view programName) {
  return UpperCaseLetters(std::string(programName));
}

std::string ReportLine(std::string_view programName, const Failure& failure) {
  return std::string(FailureMessage(failure.Code())) + " in module " + ModuleName(programName);
}

[[noreturn]] void ReportFailure(Console& console, std::string_view programName,
                                const Failure& failure, const std::function<void()>& closeFiles) {
  console.Backend().AddExitNote(FailureNote(programName, failure));
  console.SetColor(7, 0);
  console.PutText("", true);
  // The screen line carries the address, while the exit note from FailureNote carries the subject
  // and reason instead.
  console.PutText(ReportLine(programName, failure) + " at address " + failure.Address(), true);
  HitAnyKeyAndExit(console, closeFiles);
}

}  // namespace

std::string FailureNote(std::string_view programName, const Failure& failure) {
  std::string note = std::string(programName) + ": " + ReportLine(programName, failure);
  if (!failure.Subject().empty()) note += ": " + failure.Subject();
  if (!failure.Reason().empty()) note += ": " + failure.Reason();
  return note;
}

namespace {

// Runs the body; a failure it leaves ends the program through the report.
void RunReportingFailures(Console& console, std::string_view programName,
                          const std::function<void()>& body,
                          const std::function<void()>& closeFiles) {
  try {
    // The inner try turns bad_alloc into a Failure. A throw from a handler is not caught by its
    // sibling handlers, so the outer try is needed for it to reach ReportFailure.
    try {
      body();
    } catch (const std::bad_alloc&) {
      throw Failure(FailureCode::OutOfMemory);
    }
  } catch (const Failure& failure) {
    ReportFailure(console, programName, failure, closeFiles);
  } catch (const BreakRequested&) {
    console.Backend().AddExitNote(std::string(programName) + ": *Break*");
    ReportBreak(console, closeFiles);
  } catch (const ProgramRefused& refusal) {
    closeFiles();
    console.Present();
    console.Backend().AddExitNote(std::string(programName) + ": " + refusal.what());
    ExitThrough(console.Backend(), 1);
  }
}

}  // namespace

void RunWithFailureReport(Console& console, std::string_view programName,
                          const std::function<void()>& body,
                          const std::function<void()>& closeFiles) {
  // A termination signal ends the program quietly, also while the failure
  // report waits for its key.
  try {
    RunReportingFailures(console, programName, body, closeFiles);
  } catch (const TerminationRequested& termination) {
    closeFiles();
    console.Present();
    // E.g. signal 15 gives exit status 143.
    ExitThrough(console.Backend(), 128 + termination.Signal());
  }
}

void ReportBreak(Console& console, const std::function<void()>& closeFiles) {
  console.SetColor(7, 0);
  console.PutText("*Break*", true);
  HitAnyKeyAndExit(console, closeFiles);
}

}  // namespace clubdex
