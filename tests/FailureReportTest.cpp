/*
 * Checks how RunWithFailureReport ends a program when its body throws. A Failure or a break draws
 * a report at the cursor and waits for a key typed after a delay. A termination request draws
 * nothing. Each ending calls the close-files callback and throws ProgramExited with the exit
 * status, and every ending except a termination repeats a note on standard error. The file also
 * checks that building a Failure from an errno keeps the file and reason, and that errno values
 * map to the expected report messages.
 */
#include "FailureReport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "Failure.h"
#include "HeadlessTerminal.h"
#include "ProgramHandOver.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::TrimmedRow;

// Each test gets a fresh terminal and a console on it; filesClosed counts calls of the callback
// passed as the report's file-closing step.
class FailureReportTest : public ::testing::Test {
 protected:
  // Runs body under the failure report; returns the exit status.
  int Run(const std::function<void()>& body) {
    // RunWithFailureReport should end only by throwing ProgramExited, so returning normally is a
    // test failure and yields -1.
    try {
      RunWithFailureReport(console, "ClubdexM", body, [this] { ++filesClosed; });
    } catch (const ProgramExited& exited) {
      return exited.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }

  // A key typed after the report's delay, so it is not thrown away.
  void AnswerReport() {
    // The first test shows that keys typed before the clock moves are discarded, so the clock is
    // advanced first to make k count as the answer.
    terminal.AdvanceClock(1);
    terminal.TypeKeys("k");
  }

  std::string Row(int row) const { return TrimmedRow(terminal.Presented(), row); }

  HeadlessTerminal terminal;
  Console console{terminal};
  int filesClosed = 0;
};

TEST_F(FailureReportTest, ReportNamesMessageModuleAndAddressThenWaitsForKey) {
  // These keys are typed before the delay and must be discarded; KeysLeft being false at the end
  // shows they and the k were both consumed.
  terminal.TypeKeys("typed ahead");
  AnswerReport();
  // The report begins at the cursor: a line end on row 10, the message on 11, a blank row 12, the
  // prompt on 13.
  console.LocateCursor(10, 30);
  int status = Run([] { throw Failure(FailureCode::DiskFull); });

  EXPECT_NE(status, 0);
  EXPECT_EQ(filesClosed, 1);
  EXPECT_EQ(Row(10), "");  // the report starts with a line end
  // The address is matched by pattern as four hex digits, a colon and four more, because the test
  // does not fix its value.
  EXPECT_TRUE(std::regex_match(Row(11), std::regex("Disk full in module CLUBDEXM at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << Row(11);
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(Row(13), "Hit any key to return to system");
  EXPECT_FALSE(terminal.KeysLeft());  // "typed ahead" was thrown away, k answered
}

TEST_F(FailureReportTest, HandOverToMissingProgramIsFileNotFound) {
  testing::TempDir dir;
  // The temporary directory is empty, so the handed-over program cannot be found.
  SuitePrograms programs({dir.Path()});
  AnswerReport();
  console.LocateCursor(23, 1);
  // The text written on row 23 ends on row 20, so the report's lines scrolled the screen up by
  // three rows.
  console.PutText("bottom line", false);
  Run([&] { RunProgram(console, programs, "ClubdexD"); });
  // Written past the last row, the report scrolls the screen up.
  EXPECT_EQ(Row(20), "bottom line");
  EXPECT_EQ(Row(21).rfind("File not found in module CLUBDEXM at address ", 0), 0u) << Row(21);
  EXPECT_EQ(Row(23), "Hit any key to return to system");
}

TEST_F(FailureReportTest, ProgramThatCannotBeStartedReportsTheReason) {
  testing::TempDir dir;
  // An empty file that the owner may execute is enough to be found; the start itself is made to
  // fail with EACCES by FailExecWith.
  testing::WriteFileBytes(dir / "ClubdexC", "");
  std::filesystem::permissions(dir / "ClubdexC", std::filesystem::perms::owner_all);
  SuitePrograms programs({dir.Path()});
  terminal.FailExecWith(EACCES);
  AnswerReport();
  Run([&] { RunProgram(console, programs, "ClubdexC"); });
  // The cursor starts on row 1, so the report's line end leaves the message on row 2.
  EXPECT_EQ(Row(2).rfind("Path/File access error in module CLUBDEXM", 0), 0u) << Row(2);
}

TEST_F(FailureReportTest, SameFaultGivesSameAddress) {
  // Both raise() calls build the Failure at one place in the code and the third at another, so the
  // address follows where the Failure is constructed.
  auto raise = [] { return Failure(FailureCode::Overflow); };
  EXPECT_EQ(raise().Address(), raise().Address());
  EXPECT_NE(raise().Address(), Failure(FailureCode::Overflow).Address());
}

TEST_F(FailureReportTest, TerminationSignalClosesFilesAndEndsQuietly) {
  // A termination exits with 128 plus the signal number, still closes files once, and leaves all
  // 24 rows blank.
  int status = Run([] { throw TerminationRequested(15); });
  EXPECT_EQ(status, 128 + 15);
  EXPECT_EQ(filesClosed, 1);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(Row(row), "");
}

TEST_F(FailureReportTest, TerminationSignalWhileTheReportWaitsEndsWithTheSignalsStatus) {
  // The clock moves but no key is typed, so the pending SIGTERM ends the wait: prompt on row 4,
  // exit status 128 + SIGTERM.
  terminal.AdvanceClock(1);
  terminal.RaiseSignal(SIGTERM);
  int status = Run([] { throw Failure(FailureCode::DiskFull); });
  EXPECT_EQ(status, 128 + SIGTERM);
  // Checked as at least once, so a second close on the signal's way out does not fail the test.
  EXPECT_GE(filesClosed, 1);
  EXPECT_EQ(Row(4), "Hit any key to return to system");
}

TEST_F(FailureReportTest, BreakReplacesMessageLine) {
  AnswerReport();
  console.LocateCursor(5, 10);
  // *Break* is appended right after "Name? " on the same row; the prompt on row 7 leaves row 6
  // blank.
  console.PutText("Name? ", false);
  try {
    ReportBreak(console, [this] { ++filesClosed; });
  } catch (const ProgramExited& exited) {
    EXPECT_NE(exited.status, 0);
  }
  EXPECT_EQ(Row(5), std::string(9, ' ') + "Name? *Break*");
  EXPECT_EQ(Row(7), "Hit any key to return to system");
  EXPECT_EQ(filesClosed, 1);
}

TEST(FailureNotes, EveryEndingButATerminationIsRepeatedOnStandardError) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    int status;
    std::vector<std::string> notes;
  };
  // The termination case alone expects no note and status 128 + 15; every other case exits with 1
  // and one note prefixed by the program name.
  const Case cases[] = {
      {"full disk", [] { throw Failure::FromErrno(ENOSPC, "PRINTER.TXT"); }, 1,
       {"ClubdexM: Disk full in module CLUBDEXM: PRINTER.TXT: No space left on device"}},
      {"print command", [] { throw Failure(FailureCode::DeviceFault, "|lp", "Exit status 3"); }, 1,
       {"ClubdexM: Device fault in module CLUBDEXM: |lp: Exit status 3"}},
      {"nothing involved", [] { throw Failure(FailureCode::Overflow); }, 1,
       {"ClubdexM: Overflow in module CLUBDEXM"}},
      {"refused start", [] { throw ProgramRefused("ClubdexM.Dat is in use by another program: /d/x"); },
       1, {"ClubdexM: ClubdexM.Dat is in use by another program: /d/x"}},
      {"break", [] { throw BreakRequested(); }, 1, {"ClubdexM: *Break*"}},
      {"termination", [] { throw TerminationRequested(15); }, 128 + 15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessTerminal terminal;
    Console console(terminal);
    // The answer comes after the delay so the report can return instead of waiting on an empty
    // script.
    terminal.AdvanceClock(1);
    terminal.TypeKeys("k");
    int status = -1;
    try {
      // The close callback does nothing here; only the status and the notes are checked.
      RunWithFailureReport(console, "ClubdexM", c.raise, [] {});
    } catch (const ProgramExited& exited) {
      status = exited.status;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(terminal.ExitNotes(), c.notes);
  }
}

TEST(FailureNotes, FailureFromErrnoCarriesFileAndReason) {
  // ShownPath drops the leading "./", and EISDIR maps to the access-error code while the errno and
  // its system text are kept.
  Failure failure = Failure::FromErrno(EISDIR, ShownPath("./DELETED.DTA"));
  EXPECT_EQ(failure.Code(), FailureCode::PathFileAccessError);
  EXPECT_EQ(failure.Subject(), "DELETED.DTA");
  EXPECT_EQ(failure.SystemError(), EISDIR);
  EXPECT_EQ(failure.Reason(), "Is a directory");
}

TEST(FailureMessages, ErrnoMapsToReportedMessage) {
  struct Case {
    int error;
    const char* message;
  };
  // Several errno values share "Path/File access error", and EBADMSG gives "Unprintable error".
  for (const Case& c : {Case{ENOENT, "File not found"}, Case{ENOSPC, "Disk full"},
                        Case{EACCES, "Path/File access error"}, Case{EMFILE, "Too many files"},
                        Case{EROFS, "Permission denied"}, Case{EIO, "Device I/O error"},
                        Case{ENODEV, "Device unavailable"}, Case{ENOTDIR, "Path not found"},
                        Case{EISDIR, "Path/File access error"},
                        Case{ELOOP, "Path/File access error"},
                        Case{ETXTBSY, "Path/File access error"},
                        Case{ENOEXEC, "Path/File access error"},
                        Case{EBADMSG, "Unprintable error"}}) {
    SCOPED_TRACE(c.message);
    EXPECT_STREQ(FailureMessage(FailureFromErrno(c.error)), c.message);
  }
}

}  // namespace
}  // namespace clubdex
