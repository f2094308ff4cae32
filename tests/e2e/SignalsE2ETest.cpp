// Signals, suspension and printers that hold on, as a person meets them in
// a real terminal.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace clubdex::e2e {
namespace {

struct ProcessStat {
  pid_t pid = 0;
  char state = '?';
  pid_t session = 0;
};

std::optional<ProcessStat> ReadStat(pid_t pid) {
  std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  // The command name in parentheses may hold blanks; the state follows it.
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  ProcessStat result;
  pid_t parent = 0, group = 0;
  result.pid = pid;
  fields >> result.state >> parent >> group >> result.session;
  return result;
}

// Processes still alive in the program's session other than the program: the
// ones it started. They keep the session after the program has ended.
std::vector<pid_t> StartedProcesses(pid_t program) {
  std::vector<pid_t> started;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return started;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || pid == program) continue;
    auto stat = ReadStat(static_cast<pid_t>(pid));
    if (stat && stat->session == program && stat->state != 'Z') started.push_back(stat->pid);
  }
  closedir(proc);
  return started;
}

// The bytes waiting in the input pipe of what the program started.
int BytesWaitingForCommand(pid_t program) {
  int most = 0;
  for (pid_t started : StartedProcesses(program)) {
    const std::string input = "/proc/" + std::to_string(started) + "/fd/0";
    const int fd = open(input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int waiting = 0;
    if (fd >= 0 && ioctl(fd, FIONREAD, &waiting) == 0) most = std::max(most, waiting);
    if (fd >= 0) close(fd);
  }
  return most;
}

std::string Player(const std::string& name) {
  std::string record = name;
  record.resize(211, ' ');
  return record;
}

class SignalsE2E : public ::testing::Test {
 protected:
  void Start(std::vector<std::pair<std::string, std::string>> env = {}, const std::string& program = kClubdexM) {
    session.emplace(PtyOptions{.program = program, .workDir = dir.Path(), .env = std::move(env)});
    ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
    session->Send(" ");
    ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  }

  // From the menu to the first player's record, and P.
  void PrintFirstRecord() {
    session->Send("v");
    ASSERT_NO_FATAL_FAILURE(ViewTheOnlyRecord(*session));
    session->Send("p");
  }

  void ExpectSaneTerminal() {
    termios modes = session->TtyModes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_FALSE(session->AltScreen());
    EXPECT_TRUE(session->Cursor().visible);
  }

  // Looks every 10 ms, whether or not the program writes, also once it has
  // ended (the session's waits go by what the program writes).
  testing::AssertionResult Eventually(const std::function<bool()>& condition,
                                      std::string_view what, Millis timeout) {
    for (auto waited = Millis{0}; waited < timeout; waited += Millis{10}) {
      if (condition()) return testing::AssertionSuccess();
      session->PumpFor(Millis{10});
    }
    return testing::AssertionFailure() << what << ": not within " << timeout.count() << " ms";
  }

  testing::AssertionResult NothingStartedIsLeft() {
    return Eventually([&] { return StartedProcesses(session->Pid()).empty(); },
                      "every process of the print command ended", Millis{1000});
  }

  TempDir dir;
  std::optional<PtySession> session;
};

// A crash must not leave the terminal raw on the alternate screen: the reset
// sequences go out and the process dies by the signal itself.
TEST_F(SignalsE2E, CrashSignalsResetTheTerminalAndKillByTheSameSignal) {
  rlimit savedCoreLimit{};
  getrlimit(RLIMIT_CORE, &savedCoreLimit);
  rlimit noCore = savedCoreLimit;
  noCore.rlim_cur = 0;
  setrlimit(RLIMIT_CORE, &noCore);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    ASSERT_NO_FATAL_FAILURE(Start());
    session->Kill(signal);
    EXPECT_EQ(session->WaitForExit(), ExitStatus::Signaled(signal));
    ExpectSaneTerminal();
    EXPECT_NE(session->Raw().find("\x1b[?2004l"), std::string::npos);  // bracketed paste off
  }
  setrlimit(RLIMIT_CORE, &savedCoreLimit);
}

TEST_F(SignalsE2E, SigpipeAndSigxfszAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (int signal : {SIGPIPE, SIGXFSZ}) session->Kill(signal);
  session->PumpFor(Millis{300});
  EXPECT_TRUE(session->Running());
  EXPECT_TRUE(session->AltScreen());
  session->Kill(SIGTERM);
  EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(128 + SIGTERM));
}

// The programs ignore SIGPIPE and SIGXFSZ for themselves only: a program
// handed over to starts with the signal actions a program started here
// directly has (an environment may ignore signals nobody can reset).
TEST_F(SignalsE2E, ProgramHandedOverToStartsWithNoSignalIgnored) {
  TempDir bin;
  const std::filesystem::path stub = bin / "StatisticsModule";
  WriteFileBytes(stub, "#!/bin/sh\ngrep SigIgn /proc/$$/status\n");
  std::filesystem::permissions(stub, std::filesystem::perms(0755));
  const std::pair<std::string, std::string> path{"PATH", bin.Path().string() + ":/usr/bin:/bin"};
  session.emplace(PtyOptions{.program = stub.string(), .workDir = dir.Path(), .env = {path}});
  EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(0));
  const std::string direct = session->Row(1);
  ASSERT_EQ(direct.rfind("SigIgn:", 0), 0u) << session->ScreenText();

  TempDir own;
  ASSERT_NO_FATAL_FAILURE(Start({path}, RosterProgramAloneIn(own.Path())));
  session->Send("g");
  EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(0));
  // The mask alone: the line may wrap where the menu left the cursor.
  const std::string mask = direct.substr(direct.find_first_not_of(" \t", std::string("SigIgn:").size()), 16);
  EXPECT_NE(session->ScreenText().find(mask), std::string::npos) << session->ScreenText();
}

TEST_F(SignalsE2E, TerminationWhileTheFailureReportWaitsExitsWithTheSignalsStatus) {
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("ADAMS"));
  // With no file size allowed, marking the player fails to write the data
  // file: the report says the disk is full.
  session.emplace(PtyOptions{.program = "/bin/sh",
                             .args = {"-c", "trap '' XFSZ; ulimit -f 0; exec '" + kClubdexM + "'"},
                             .workDir = dir.Path()});
  ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
  session->Send(" ");
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  session->Send("v");
  ASSERT_NO_FATAL_FAILURE(ViewTheOnlyRecord(*session));
  session->Send("m");
  ASSERT_TRUE(session->WaitForText("Disk full in module CLUBDEXM at address"));
  ASSERT_TRUE(session->WaitForText("Hit any key to return to system"));
  session->Kill(SIGTERM);
  EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(128 + SIGTERM));
  ExpectSaneTerminal();
}

// `sleep 100` as the print command neither reads nor ends: the program goes
// on reading keys and signals, and takes the command down with the job.
TEST_F(SignalsE2E, PrintCommandThatHoldsOnCannotHoldTheProgram) {
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("ADAMS"));
  for (bool escFirst : {true, false}) {
    SCOPED_TRACE(escFirst ? "Esc, then SIGTERM" : "SIGTERM while printing");
    ASSERT_NO_FATAL_FAILURE(Start({{"CLUBDEX_PRINTER", "|sleep 100"}}));
    ASSERT_NO_FATAL_FAILURE(PrintFirstRecord());
    ASSERT_TRUE(Eventually([&] { return !StartedProcesses(session->Pid()).empty(); },
                           "the print command running", kDefaultWait));
    if (escFirst) {
      session->Send(Keys::Esc);
      ASSERT_TRUE(session->WaitForRow(22, "Printing stopped"));
      EXPECT_TRUE(NothingStartedIsLeft());
      ASSERT_NO_FATAL_FAILURE(AnswerMessage(*session, "Printing stopped"));
      ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
      EXPECT_TRUE(session->Running());
    }
    session->Kill(SIGTERM);
    EXPECT_EQ(session->WaitForExit(Millis{1000}), ExitStatus::Exited(128 + SIGTERM));
    EXPECT_TRUE(NothingStartedIsLeft());
    ExpectSaneTerminal();
  }
}

// A listing longer than a pipe holds, into a command that never reads it.
TEST_F(SignalsE2E, ListingIntoACommandThatDoesNotReadStopsOnEsc) {
  std::string players;
  for (int i = 0; i < 400; ++i) players += Player("PLAYER " + std::to_string(1000 + i));
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", players);
  ASSERT_NO_FATAL_FAILURE(Start({{"CLUBDEX_PRINTER", "|sleep 100"}}));
  session->Send("3");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to print a list of all Records"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(Eventually([&] { return BytesWaitingForCommand(session->Pid()) >= 60'000; },
                         "the pipe nearly full", kDefaultWait));
  // Full once nothing more goes in: the program is then waiting for room,
  // no longer between two players.
  ASSERT_TRUE(Eventually(
      [&] {
        const int before = BytesWaitingForCommand(session->Pid());
        session->PumpFor(Millis{200});
        return BytesWaitingForCommand(session->Pid()) == before;
      },
      "the pipe full", kDefaultWait));
  session->Send(Keys::Esc);
  // Row 22: the menu's message, not the listing's own text for an Esc
  // between two players.
  ASSERT_TRUE(session->WaitForRow(22, "Printing stopped"));
  EXPECT_TRUE(NothingStartedIsLeft());
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(*session, "Printing stopped"));
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  session->Kill(SIGTERM);
  EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(128 + SIGTERM));
}

// A slow print command: the short listing fits in the pipe at once, and the
// program waits for the command to take it. Esc there ends the job before the
// command has printed anything, and the program is at its menu.
TEST_F(SignalsE2E, EscDuringAListingThroughASlowCommandStopsItAndStaysAtTheMenu) {
  std::string players;
  for (const char* name : {"A", "B", "C", "D", "E"}) players += Player(name);
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", players);
  const std::filesystem::path printed = dir.Path() / "printed";
  // Slow for as long as the test wants: it takes its input only once the
  // gate exists, however long the program took to get there.
  const std::filesystem::path gate = dir.Path() / "gate";
  ASSERT_NO_FATAL_FAILURE(Start({{"CLUBDEX_PRINTER", "|until [ -e '" + gate.string() +
                                                         "' ]; do sleep 0.05; done; cat >> '" +
                                                         printed.string() + "'"}}));
  session->Send("3");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to print a list of all Records"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(Eventually([&] { return !StartedProcesses(session->Pid()).empty(); },
                         "the print command started", kDefaultWait));
  // The command starts with the heading. An Esc before the last player is in
  // the pipe would stop the listing between two players, with the listing's
  // own words; this prompt is shown once they all are, before the wait.
  ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
  session->Send(Keys::Esc);
  ASSERT_TRUE(session->WaitForRow(22, "Printing stopped"));
  EXPECT_TRUE(NothingStartedIsLeft());
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(*session, "Printing stopped"));
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  // A command still there would now print.
  WriteFileBytes(gate, "");
  session->PumpFor(Millis{1500});
  EXPECT_TRUE(session->Running());
  EXPECT_NE(session->Row(4).find("There are 5 records in the ClubdexM.Dat file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(printed) && std::filesystem::file_size(printed) > 0);
}

// Whether another program could take the data file's lock now.
bool LockIsFree(const std::filesystem::path& dataFile) {
  const std::string lock = dataFile.string() + ".lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

// A FIFO as the printer that takes nothing of a listing: nobody reads it, or
// its reader took a little and stopped. Neither holds the program, which
// stays idle meanwhile: Esc stops the listing, SIGTERM ends the program and
// frees the data file.
TEST_F(SignalsE2E, FifoPrinterThatTakesNothingCannotHoldTheProgram) {
  std::string players;
  for (int i = 0; i < 100; ++i) players += Player("PLAYER " + std::to_string(1000 + i));
  const std::filesystem::path dataFile = dir.Path() / "ClubdexM.Dat";
  WriteFileBytes(dataFile, players);
  for (bool withReader : {false, true}) {
    SCOPED_TRACE(withReader ? "a reader that stops" : "no reader");
    const std::filesystem::path fifo = dir.Path() / (withReader ? "read-fifo" : "unread-fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int reader = -1;
    if (withReader) {
      reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      fcntl(reader, F_SETPIPE_SZ, 4096);
    }
    auto waiting = [&] {
      int bytes = 0;
      ioctl(reader, FIONREAD, &bytes);
      return bytes;
    };
    ASSERT_NO_FATAL_FAILURE(Start({{"CLUBDEX_PRINTER", fifo.string()}}));
    for (bool escFirst : {true, false}) {
      SCOPED_TRACE(escFirst ? "Esc" : "SIGTERM");
      session->Send("3");
      ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to print a list of all Records"));
      session->Send(Keys::Enter);
      if (withReader && escFirst) {
        ASSERT_TRUE(Eventually([&] { return waiting() > 0; }, "the listing begun", kDefaultWait));
        char little[500];
        ASSERT_GT(read(reader, little, sizeof little), 0);
      }
      // Held once nothing more goes in (an Esc between two players would be
      // the listing's own).
      ASSERT_TRUE(Eventually(
          [&] {
            const int before = waiting();
            session->PumpFor(Millis{200});
            return waiting() == before;
          },
          "the printer taking nothing more", kDefaultWait));
      const double cpuBefore = session->CpuSeconds();
      session->PumpFor(Millis{1000});
      EXPECT_LT(session->CpuSeconds() - cpuBefore, 0.05);
      if (escFirst) {
        session->Send(Keys::Esc);
        ASSERT_NO_FATAL_FAILURE(AnswerMessage(*session, "Printing stopped"));
        ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
        EXPECT_TRUE(session->Running());
      } else {
        session->Kill(SIGTERM);
        EXPECT_EQ(session->WaitForExit(Millis{1000}), ExitStatus::Exited(128 + SIGTERM));
        ExpectSaneTerminal();
        EXPECT_TRUE(LockIsFree(dataFile));
      }
    }
    if (reader >= 0) close(reader);
  }
}

// Under a shell with job control, as a person runs it: Ctrl+Z gives the shell
// a sane terminal back, and fg brings back the very screen that was left.
TEST(SuspendE2E, CtrlZSuspendsAndFgBringsTheSameScreenBack) {
  TempDir dir;
  PtySession s(PtyOptions{
      .program = "/bin/bash",
      .args = {"--norc", "--noprofile", "-c", "set -m; \"$0\"; read -r; fg", kClubdexM},
      .workDir = dir.Path()});
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(s.Settle());
  // Every row as shown, but for the time of day, which runs on.
  auto screen = [&s] {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(s.Row(row));
    rows[1] = s.Text(2, 1, 67) + s.Text(2, 76, 5);
    return rows;
  };
  const std::vector<std::string> before = screen();
  const CursorState cursorBefore = s.Cursor();

  s.Send(Keys::Ctrl('z'));
  ASSERT_TRUE(s.WaitForText("Stopped"));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.Cursor().visible);
  termios modes = s.TtyModes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  pid_t program = 0;
  std::istringstream(ReadFileBytes("/proc/" + std::to_string(s.Pid()) + "/task/" +
                             std::to_string(s.Pid()) + "/children")) >> program;
  ASSERT_GT(program, 0);
  EXPECT_EQ(ReadStat(program)->state, 'T');

  s.Send(Keys::Enter);  // the shell's read, then fg
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(s.Settle());
  EXPECT_TRUE(s.AltScreen());
  EXPECT_EQ(s.Cursor().visible, cursorBefore.visible);
  EXPECT_EQ(screen(), before);

  kill(program, SIGTERM);
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(128 + SIGTERM));  // fg passes it on
}

}  // namespace
}  // namespace clubdex::e2e
