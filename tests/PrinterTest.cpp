/*
 * Tests the printer layer in two parts. Printer turns text and numbers into CR LF lines on a
 * PrinterPort and tracks the head column; CapturedPrinterPort records what it sends.
 * SystemPrinterPort sends each job to a file, a FIFO or, for a destination starting with '|', a
 * shell command, and reports problems as Failure codes. The port tests cover appending and
 * reopening per job, owner-only permissions, refusing the suite's own data files under any name,
 * and taking the default PRINTER.TXT only as a regular file. They also cover the command's signal
 * dispositions, and how Esc, SIGTERM or AbandonJob end a command or a FIFO that takes nothing
 * while typed keys stay queued.
 */
#include "Printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "Failure.h"
#include "HeadlessTerminal.h"
#include "PrinterPorts.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The code of the failure that action raises, or nothing if it raises none.
std::optional<FailureCode> FailureOf(const std::function<void()>& action) {
  // Only Failure is caught here; PrintingStopped or TerminationRequested still reach the test.
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Code();
  }
  return std::nullopt;
}

// The failure that action raises, if any.
std::optional<Failure> CaughtFailure(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

class PrinterTest : public ::testing::Test {
 protected:
  CapturedPrinterPort port;
  Printer printer{port};
};

TEST(PrinterTabTest, SendsBlanksOrStartsANewLine) {
  struct Case {
    const char* lineSoFar;
    int column;
    std::string sent;
    int headAfter;
  };
  // The head starts in column 1. An empty line tabbed to 10 needs 9 blanks, and an 11-character
  // line is already past column 10, so it gets CR LF first. After "1234" the head is already at 5,
  // so nothing is sent. A target left of the head starts a new line, and a target at or below
  // column 1 needs no blanks.
  for (const Case& c : {Case{"", 10, std::string(9, ' '), 10},
                        Case{"12345678901", 10, "\r\n" + std::string(9, ' '), 10},
                        Case{"1234", 5, "", 5},
                        Case{"", 0, "", 1},
                        Case{"abc", -3, "\r\n", 1}}) {
    SCOPED_TRACE(::testing::Message() << '"' << c.lineSoFar << "\" tab " << c.column);
    CapturedPrinterPort port;
    Printer printer(port);
    printer.PrinterText(c.lineSoFar, false);
    printer.PrinterTab(c.column);
    // Only the bytes after the line's own text are compared.
    EXPECT_EQ(port.Bytes().substr(std::string(c.lineSoFar).size()), c.sent);
    EXPECT_EQ(printer.HeadColumn(), c.headAfter);
  }
}

TEST_F(PrinterTest, NumbersTakePrintForm) {
  // A non-negative number gets a leading blank where a minus sign would go, and every number gets
  // one trailing blank: 12 gives " 12 ", -5 gives "-5 " and 0 gives " 0 ".
  printer.PrinterText(12, false);
  printer.PrinterText(-5, false);
  printer.PrinterText(0, true);
  EXPECT_EQ(port.Bytes(), " 12 -5  0 \r\n");
}

TEST_F(PrinterTest, LinesEndInCrLfWithoutPageFeeds) {
  // Tab 3 sends 2 blanks and the 11-character name brings the head to 14, so tab 20 sends 6
  // blanks. Text "" ending its line sends a bare CR LF. FinishJob adds no form feed.
  printer.PrinterTab(3);
  printer.PrinterText("SMITH, JOHN", false);
  printer.PrinterTab(20);
  printer.PrinterText(14, true);
  printer.PrinterText("", true);
  printer.PrinterText("END", false);
  EXPECT_EQ(printer.HeadColumn(), 4);
  printer.PrinterText("", true);
  printer.FinishJob();
  EXPECT_EQ(port.Bytes(), "  SMITH, JOHN" + std::string(6, ' ') + " 14 \r\n\r\nEND\r\n");
  EXPECT_EQ(port.FinishedJobs(), 1);
}

class SystemPrinterPortTest : public ::testing::Test {
 protected:
  HeadlessTerminal terminal;
};

TEST_F(SystemPrinterPortTest, DestinationComesFromSettingOrDataDirectory) {
  struct Case {
    const char* setting;
    std::string destination;
    bool isDefaultFile;
  };
  // An unset or empty setting gives PRINTER.TXT in the data directory, flagged as the default
  // file. Any other text, even that same path or a '|' command, is taken as given and not flagged.
  for (const Case& c : {Case{nullptr, "/data/PRINTER.TXT", true},
                        Case{"", "/data/PRINTER.TXT", true},
                        Case{"/dev/usb/lp0", "/dev/usb/lp0", false}, Case{"|lp", "|lp", false},
                        Case{"/data/PRINTER.TXT", "/data/PRINTER.TXT", false}}) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    const PrinterDestination destination = PrinterDestinationFor("/data", c.setting);
    EXPECT_EQ(destination.text, c.destination);
    EXPECT_EQ(destination.dataDirectory, "/data");
    EXPECT_EQ(destination.isDefaultFile, c.isDefaultFile);
  }
}

TEST_F(SystemPrinterPortTest, FileIsAppendedToAndReopenedForEachJob) {
  TempDir dir;
  std::filesystem::path file = dir / "PRINTER.TXT";
  // Under umask 022 a file made with mode 0666 would be 0644, so a 0600 result shows that the port
  // asks for owner-only access itself.
  mode_t savedMask = ::umask(022);
  SystemPrinterPort port(terminal, PrinterDestination{file.string()});
  port.Send("AB");
  port.Send("CD\r\n");
  port.FinishJob();
  ::umask(savedMask);
  EXPECT_EQ(ReadFileBytes(file), "ABCD\r\n");
  // Printouts hold the players' addresses and phones: the owner's alone.
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));

  port.Send("EF\r\n");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(file), "ABCD\r\nEF\r\n");

  // Nothing holds the file between jobs: a removed file is made anew.
  std::filesystem::remove(file);
  port.Send("GH");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(file), "GH");
}

TEST_F(SystemPrinterPortTest, MissingDirectoryIsDeviceUnavailable) {
  TempDir dir;
  SystemPrinterPort port(terminal,
                         PrinterDestination{(dir / "no-such-dir" / "PRINTER.TXT").string()});
  EXPECT_EQ(FailureOf([&] { port.Send("x"); }), FailureCode::DeviceUnavailable);
}

TEST_F(SystemPrinterPortTest, PrinterFileOnAFullDiskIsDiskFullNamingTheFile) {
  // Writes to /dev/full fail with ENOSPC, which may surface on Send or on FinishJob, so both run
  // inside the try.
  SystemPrinterPort port(terminal, PrinterDestination{"/dev/full"});
  try {
    port.Send("x\r\n");
    port.FinishJob();
    ADD_FAILURE() << "the full device took the job";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Code(), FailureCode::DiskFull);
    EXPECT_EQ(failure.Subject(), "/dev/full");
    EXPECT_EQ(failure.SystemError(), ENOSPC);
  }
}

TEST_F(SystemPrinterPortTest, CommandReceivesEachJobOnItsInput) {
  TempDir dir;
  std::filesystem::path out = dir / "job.txt";
  SystemPrinterPort port(terminal, PrinterDestination{"|cat >> '" + out.string() + "'"});
  // Bytes above 0x7F and CR LF reach the command unchanged, so the job is passed through without
  // translation.
  std::string bytes = "LINE 1\r\n\xC9\xCD\xBB\r\n";
  port.Send(bytes);
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), bytes);
  port.Send("2\r\n");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), bytes + "2\r\n");
}

// Every blocked-printer test ends with Esc; this job is four pipes long, no
// key is pressed, and it must go out as the command reads it and end by
// itself.
TEST_F(SystemPrinterPortTest, JobLargerThanAPipeFinishesWithoutAKey) {
  TempDir dir;
  const std::filesystem::path out = dir / "out";
  SystemPrinterPort port(terminal, PrinterDestination{"|cat > '" + out.string() + "'"});
  // Values cycle with period 251, which no power-of-two chunk size matches, so a dropped or
  // repeated chunk would change the bytes.
  std::string job(256 * 1024, ' ');
  for (std::size_t at = 0; at < job.size(); ++at) job[at] = static_cast<char>(at % 251);
  port.Send(job);
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), job);
}

TEST_F(SystemPrinterPortTest, FailedCommandIsDeviceFaultAtJobEnd) {
  // Both a nonzero exit and death by a signal count as DeviceFault. This surfaces at FinishJob,
  // where the command's end is collected.
  for (const char* command : {"|cat >/dev/null; exit 3", "|cat >/dev/null; kill -9 $$"}) {
    SCOPED_TRACE(command);
    SystemPrinterPort port(terminal, PrinterDestination{command});
    port.Send("x\r\n");
    EXPECT_EQ(FailureOf([&] { port.FinishJob(); }), FailureCode::DeviceFault);
  }
}

TEST_F(SystemPrinterPortTest, CommandThatStopsReadingIsDeviceFaultNotSigpipe) {
  // The command ends without reading. SIGPIPE, if not handled, would kill the test process itself,
  // so the failure must come back from Send as a code.
  SystemPrinterPort port(terminal, PrinterDestination{"|exit 0"});
  // More than a pipe holds, so the write must meet the closed end.
  EXPECT_EQ(FailureOf([&] { port.Send(std::string(1 << 20, 'x')); }), FailureCode::DeviceFault);
  // Once the write has failed, ending the job raises nothing further, since the command itself
  // exited with status 0.
  EXPECT_EQ(FailureOf([&] { port.FinishJob(); }), std::nullopt);
}

TEST_F(SystemPrinterPortTest, CommandTheShellCannotStartIsDeviceUnavailable) {
  TempDir dir;
  const std::filesystem::path script = dir / "not-executable";
  WriteFileBytes(script, "cat > /dev/null\n");
  std::filesystem::permissions(script, std::filesystem::perms(0644));
  struct Case {
    std::string command;
    std::string reason;
  };
  // Status 127 and 126 are the shell's codes for a command not found and one that cannot be
  // executed. Both map to DeviceUnavailable, with the status named in the reason.
  for (const Case& c : {Case{"|clubdex-no-such-command", "Exit status 127: command not found"},
                        Case{"|'" + script.string() + "'", "Exit status 126: cannot be run"}}) {
    // A short job ends before the command has gone; a long one meets the
    // pipe it closed by ending.
    for (std::size_t bytes : {std::size_t{3}, std::size_t{1} << 20}) {
      SCOPED_TRACE(c.command + ", " + std::to_string(bytes) + " bytes");
      SystemPrinterPort port(terminal, PrinterDestination{c.command});
      const auto failure = CaughtFailure([&] {
        port.Send(std::string(bytes, 'x'));
        port.FinishJob();
      });
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->Code(), FailureCode::DeviceUnavailable);
      EXPECT_EQ(failure->Subject(), c.command);
      EXPECT_EQ(failure->Reason(), c.reason);
    }
  }
}

TEST_F(SystemPrinterPortTest, CommandOfOnlyBlanksIsDeviceUnavailable) {
  // Nothing but blanks after '|' leaves no command to run, and this is refused at the first Send.
  for (const char* destination : {"|", "|   ", "| \t "}) {
    SCOPED_TRACE(destination);
    SystemPrinterPort port(terminal, PrinterDestination{destination});
    EXPECT_EQ(FailureOf([&] { port.Send("x\r\n"); }), FailureCode::DeviceUnavailable);
  }
}

// The "SigIgn:" line of /proc/<pid>/status for this set of ignored signals.
std::string IgnoredSignalsLine(std::uint64_t ignored) {
  char line[64];
  // /proc shows the mask as 16 hex digits, so the line is built in the same form for an exact
  // compare.
  std::snprintf(line, sizeof line, "SigIgn:\t%016llx\n", static_cast<unsigned long long>(ignored));
  return line;
}

// The signals this process ignores, as /proc/self/status shows them.
std::uint64_t IgnoredSignals() {
  const std::string status = ReadFileBytes("/proc/self/status");
  // The offset 7 skips "SigIgn:", and stoull skips the tab before the hex digits.
  return std::stoull(status.substr(status.find("SigIgn:") + 7), nullptr, 16);
}

// Signal n is bit n-1 of the mask: SIGPIPE, 13, is bit 12.
constexpr std::uint64_t SignalBit(int signal) { return std::uint64_t{1} << (signal - 1); }

TEST_F(SystemPrinterPortTest, CommandStartsWithNoSignalIgnored) {
  const std::uint64_t inherited = IgnoredSignals();
  // As in the programs, which ignore these two for themselves.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction savedPipe {}, savedFileSize {};
  // The dispositions are set before the port starts its command and restored only after FinishJob,
  // so the command is started while both are ignored.
  sigaction(SIGPIPE, &ignore, &savedPipe);
  sigaction(SIGXFSZ, &ignore, &savedFileSize);
  TempDir dir;
  SystemPrinterPort port(terminal, PrinterDestination{"|grep SigIgn /proc/$$/status > '" +
                                                      (dir / "out").string() + "'"});
  port.Send("x\r\n");
  port.FinishJob();
  sigaction(SIGPIPE, &savedPipe, nullptr);
  sigaction(SIGXFSZ, &savedFileSize, nullptr);
  // What this process was started with, but for the two the program
  // ignores for itself, which go back to the default.
  EXPECT_EQ(ReadFileBytes(dir / "out"),
            IgnoredSignalsLine(inherited & ~(SignalBit(SIGPIPE) | SignalBit(SIGXFSZ))));
}

// Whether the process is alive; a zombie has ended.
bool ProcessRuns(pid_t pid) {
  std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows ") ". rfind finds the last ')' because the command name in
  // parentheses may itself contain one.
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

bool EndsWithinASecond(pid_t pid) {
  // Polls up to 100 times, 10 ms apart.
  for (int look = 0; look < 100 && ProcessRuns(pid); ++look) ::usleep(10'000);
  return !ProcessRuns(pid);
}

// A print command that never reads its input nor ends, as `sleep 100` does;
// it starts a child, as a shell script or a print filter would, and writes
// the child's pid to a file.
class HoldingCommandTest : public SystemPrinterPortTest {
 protected:
  // The first Send starts the command. Up to 500 looks, 10 ms apart, wait for the pid file.
  void StartJob(SystemPrinterPort& port) {
    port.Send("first line\r\n");
    for (int look = 0; look < 500 && ReadFileBytes(pidFile).empty(); ++look) ::usleep(10'000);
    child = std::stoi(ReadFileBytes(pidFile));
    ASSERT_TRUE(ProcessRuns(child));
  }

  // The command writes the pid to a .new file and renames it, so StartJob never reads a
  // half-written number. The shell's `wait` keeps it alive for as long as its child sleeps.
  // `before` lets a case put shell text such as a trap in front.
  std::string Command(const std::string& before = "") const {
    return "|" + before + "sleep 100 & echo $! > '" + pidFile.string() + ".new'; mv '" +
           pidFile.string() + ".new' '" + pidFile.string() + "'; wait";
  }

  TempDir dir;
  std::filesystem::path pidFile = dir / "child.pid";
  pid_t child = -1;
};

TEST_F(HoldingCommandTest, EscStopsTheJobAndEndsTheCommandWithItsChildren) {
  struct Case {
    const char* name;
    std::string before;               // shell text before the command
    std::size_t bytesAfterStart;      // sent once the command runs, 0 to end the job
  };
  // The three cases stop the job while FinishJob waits for the command, while Send waits on a full
  // pipe, and while the shell ignores SIGTERM. In each of them the sleeping child must still end.
  for (const Case& c : {Case{"waiting for the end", "", 0},
                        Case{"waiting for room in the pipe", "", 1 << 20},
                        Case{"a command deaf to SIGTERM", "trap '' TERM; ", 0}}) {
    SCOPED_TRACE(c.name);
    HeadlessTerminal terminal;
    SystemPrinterPort port(terminal, PrinterDestination{Command(c.before)});
    ASSERT_NO_FATAL_FAILURE(StartJob(port));
    std::filesystem::remove(pidFile);
    // The x is queued before the Esc; only the Esc is taken to stop printing.
    terminal.TypeKeys("x");
    terminal.TypeKeys("\x1b");
    bool stopped = false;
    try {
      if (c.bytesAfterStart > 0) port.Send(std::string(c.bytesAfterStart, 'x'));
      port.FinishJob();
    } catch (const PrintingStopped&) {
      stopped = true;
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(EndsWithinASecond(child));
    EXPECT_EQ(terminal.PollKey().text, "x");  // typed while printing, kept for the program
    EXPECT_FALSE(terminal.KeysLeft());
  }
}

TEST_F(HoldingCommandTest, TerminationSignalWhileWaitingEndsTheCommandToo) {
  SystemPrinterPort port(terminal, PrinterDestination{Command()});
  ASSERT_NO_FATAL_FAILURE(StartJob(port));
  // SIGTERM while FinishJob waits becomes TerminationRequested, and the command's child is ended
  // before the exception leaves.
  terminal.RaiseSignal(SIGTERM);
  EXPECT_THROW(port.FinishJob(), TerminationRequested);
  EXPECT_TRUE(EndsWithinASecond(child));
}

TEST_F(HoldingCommandTest, AbandonedJobEndsItsCommandAtOnce) {
  SystemPrinterPort port(terminal, PrinterDestination{Command()});
  ASSERT_NO_FATAL_FAILURE(StartJob(port));
  // AbandonJob does not wait for the command to finish reading; its child must be gone within a
  // second.
  port.AbandonJob();
  EXPECT_TRUE(EndsWithinASecond(child));
}

TEST_F(SystemPrinterPortTest, KeysTypedWhileACommandRunsStayForTheProgram) {
  TempDir dir;
  SystemPrinterPort port(terminal,
                         PrinterDestination{"|sleep 0.2; cat > '" + (dir / "out").string() + "'"});
  // The keys arrive while the port waits out the command's 0.2 s sleep. They are not Esc, so both
  // stay queued in order.
  terminal.TypeText("ab");
  port.Send("LINE\r\n");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(dir / "out"), "LINE\r\n");
  EXPECT_EQ(terminal.PollKey().text, "a");
  EXPECT_EQ(terminal.PollKey().text, "b");
}

// A data folder with the suite's files in it, the printer named in it.
class SuiteFilePrinterTest : public SystemPrinterPortTest {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "ClubdexM.Dat", "PLAYERS");
    WriteFileBytes(dir / "ClubdexC.Dat", "COMMENTS");
    WriteFileBytes(dir / "ClubdexM.Dat.lock", "");
    WriteFileBytes(dir / "DELETED.DTA", "DELETED");
  }

  void ExpectSuiteFilesAsTheyWere() const {
    EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"), "PLAYERS");
    EXPECT_EQ(ReadFileBytes(dir / "ClubdexC.Dat"), "COMMENTS");
    EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat.lock"), "");
    EXPECT_EQ(ReadFileBytes(dir / "DELETED.DTA"), "DELETED");
    // A refused job must not create CdxFILT.DAT, even though the name is refused before the file
    // exists.
    EXPECT_FALSE(std::filesystem::exists(dir / "CdxFILT.DAT"));
  }

  PrinterDestination Named(const std::string& name) const {
    // The data directory is passed along so the port can compare the destination with the suite's
    // files.
    return PrinterDestination{(dir / name).string(), dir.Path()};
  }

  static void ExpectRefusedAs(const std::optional<Failure>& failure,
                              const std::filesystem::path& printer, const std::string& suiteFile) {
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Code(), FailureCode::PathFileAccessError);
    EXPECT_EQ(failure->Subject(), printer.string());
    EXPECT_EQ(failure->Reason(), "Is Clubdex's own file " + suiteFile);
  }

  TempDir dir;
};

TEST_F(SuiteFilePrinterTest, SuiteFilesAreRefusedByAnyName) {
  // A symlink and a hard link reach the suite's files under other names, so the refusal goes by
  // what the path leads to. The reason names the suite file, while the subject is the name given.
  std::filesystem::create_symlink("ClubdexM.Dat", dir / "roster-link");
  std::filesystem::create_hard_link(dir / "ClubdexC.Dat", dir / "comments-copy");
  struct Case {
    const char* printer;
    const char* suiteFile;
  };
  for (const Case& c : {Case{"ClubdexM.Dat", "ClubdexM.Dat"}, Case{"roster-link", "ClubdexM.Dat"},
                        Case{"comments-copy", "ClubdexC.Dat"},
                        Case{"ClubdexM.Dat.lock", "ClubdexM.Dat.lock"},
                        Case{"DELETED.DTA", "DELETED.DTA"}, Case{"CdxFILT.DAT", "CdxFILT.DAT"}}) {
    SCOPED_TRACE(c.printer);
    SystemPrinterPort port(terminal, Named(c.printer));
    ExpectRefusedAs(CaughtFailure([&] {
                      port.Send("x\r\n");
                      port.FinishJob();
                    }),
                    dir / c.printer, c.suiteFile);
  }
  ExpectSuiteFilesAsTheyWere();
}

// A FIFO without a reader is opened again and again: whatever its name leads
// to by the time an open succeeds is checked as well.
TEST_F(SuiteFilePrinterTest, LinkPutInPlaceOfAWaitedForFifoIsRefusedOnceOpen) {
  const std::filesystem::path printer = dir / "printer";
  ASSERT_EQ(::mkfifo(printer.c_str(), 0644), 0);
  terminal.AdvanceClock(5);
  // The FIFO has no reader, so opening it for writing does not succeed yet.
  terminal.TypeKeys("\x1b");  // only if the port waits that long
  std::jthread planter([&] {
    ::usleep(300'000);
    std::filesystem::create_symlink("ClubdexM.Dat", dir / "planted");
    // The rename replaces the waited-for FIFO with a link to the roster file. The open that
    // finally succeeds lands on ClubdexM.Dat and must still be refused.
    std::filesystem::rename(dir / "planted", printer);
  });
  SystemPrinterPort port(terminal, Named("printer"));
  ExpectRefusedAs(CaughtFailure([&] { port.Send("x\r\n"); }), printer, "ClubdexM.Dat");
  planter.join();
  ExpectSuiteFilesAsTheyWere();
}

// PRINTER.TXT in the data folder is printed to only as a regular file of its
// own; the same name given in CLUBDEX_PRINTER is followed.
TEST_F(SystemPrinterPortTest, DefaultPrinterFileIsPrintedToOnlyAsARegularFile) {
  enum class Planted { Nothing, LinkOut, LinkToNothing, Fifo, Folder };
  struct Case {
    const char* what;
    Planted planted;
    bool namedInSetting;
    const char* refusal;  // the reason's start; null when the job is printed
  };
  // A link at the default name is refused even when it points nowhere, so nothing is created
  // through it. The same path named in the setting is followed and appended to.
  const Case cases[] = {
      {"a regular file", Planted::Nothing, false, nullptr},
      {"a link to a file elsewhere", Planted::LinkOut, false, "Is a symbolic link"},
      {"a link to a file still to be made", Planted::LinkToNothing, false, "Is a symbolic link"},
      {"a FIFO", Planted::Fifo, false, "Is not a regular file"},
      {"a folder", Planted::Folder, false, "Is not a regular file"},
      {"a link named in the setting", Planted::LinkOut, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data, elsewhere;
    const std::filesystem::path printerFile = data / "PRINTER.TXT";
    const std::filesystem::path outside = elsewhere / ".bashrc";
    WriteFileBytes(outside, "KEEP");
    switch (c.planted) {
      case Planted::Nothing: break;
      case Planted::LinkOut: std::filesystem::create_symlink(outside, printerFile); break;
      case Planted::LinkToNothing:
        std::filesystem::create_symlink(elsewhere / "new", printerFile);
        break;
      case Planted::Fifo: ASSERT_EQ(::mkfifo(printerFile.c_str(), 0644), 0); break;
      case Planted::Folder: std::filesystem::create_directory(printerFile); break;
    }
    SystemPrinterPort port(terminal, PrinterDestinationFor(data.Path(), c.namedInSetting
                                                                            ? printerFile.c_str()
                                                                            : nullptr));
    const auto failure = CaughtFailure([&] {
      port.Send("x\r\n");
      port.FinishJob();
    });
    if (c.refusal == nullptr) {
      EXPECT_FALSE(failure.has_value()) << failure->what() << ": " << failure->Reason();
      // The followed link appends to the outside file's KEEP rather than truncating it.
      EXPECT_EQ(ReadFileBytes(printerFile), c.planted == Planted::Nothing ? "x\r\n" : "KEEPx\r\n");
      continue;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Code(), FailureCode::PathFileAccessError);
    EXPECT_EQ(failure->Subject(), printerFile.string());
    EXPECT_EQ(failure->Reason(), std::string(c.refusal) +
                                     "; rename it or point CLUBDEX_PRINTER at the file you mean");
    // Refused jobs must leave the link's target unwritten and its missing target uncreated.
    EXPECT_EQ(ReadFileBytes(outside), "KEEP");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "new"));
  }
}

// Reads a FIFO from a thread of its own, opening it only after a while, until
// its writer closes it.
class LateReader {
 public:
  // The thread sleeps, then blocks in open() until a writer appears, and reads until every writer
  // has closed.
  LateReader(std::filesystem::path fifo, int delayMicroseconds)
      : fifo_(std::move(fifo)), thread_([this, delayMicroseconds] {
          ::usleep(delayMicroseconds);
          const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
          char bytes[4096];
          ssize_t count;
          while (fd >= 0 && (count = ::read(fd, bytes, sizeof bytes)) > 0) taken_.append(bytes, count);
          if (fd >= 0) ::close(fd);
          done_ = true;
        }) {}
  // The destructor calls Taken() so the thread is joined before the members it uses go away.
  ~LateReader() { Taken(); }
  LateReader(const LateReader&) = delete;
  LateReader& operator=(const LateReader&) = delete;

  // What was read, once the reader is done.
  const std::string& Taken() {
    // A port that never opened the FIFO would leave the reader waiting in
    // open() for ever: a writer of our own lets it go.
    while (!done_) {
      const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
      ::usleep(10'000);
    }
    if (thread_.joinable()) thread_.join();
    return taken_;
  }

 private:
  std::filesystem::path fifo_;
  std::string taken_;
  // done_ is set by the reader thread and polled by Taken(), hence atomic. taken_ is read only
  // after the join.
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

TEST_F(SystemPrinterPortTest, FifoGetsTheJobOnceAReaderComes) {
  TempDir dir;
  const std::filesystem::path fifo = dir / "printer";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  terminal.AdvanceClock(5);
  // The reader comes after 0.3 s, well before the Esc queued for 5 s, so that key is never taken.
  terminal.TypeKeys("\x1b");  // only if the port waits that long
  LateReader reader(fifo, 300'000);
  SystemPrinterPort port(terminal, PrinterDestination{fifo.string()});
  port.Send("LINE\r\n");
  port.FinishJob();
  EXPECT_EQ(reader.Taken(), "LINE\r\n");
  // Waited for through the terminal, which served keys and signals meanwhile.
  EXPECT_GT(terminal.MonotonicSeconds(), 0);
  EXPECT_TRUE(terminal.KeysLeft());
}

// FIFOs that take nothing: one nobody reads yet, one whose reader stopped.
TEST(FifoPrinterTest, FifoThatTakesNothingStopsOnEscOrEndsWithTheProgram) {
  for (bool withReader : {false, true}) {
    for (bool byEsc : {true, false}) {
      SCOPED_TRACE(std::string(withReader ? "a reader that stopped" : "no reader") +
                   (byEsc ? ", Esc" : ", SIGTERM"));
      TempDir dir;
      const std::filesystem::path fifo = dir / "printer";
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
      int reader = -1;
      if (withReader) {
        // The reader opens without blocking and never reads, and its pipe shrinks to 4096 bytes,
        // so the 64 KiB job cannot fit.
        reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        ::fcntl(reader, F_SETPIPE_SZ, 4096);
      }
      HeadlessTerminal terminal;
      // Esc or SIGTERM arrives after 0.3 s, while the port is still waiting to open or to write.
      // The x typed before it must survive.
      terminal.AdvanceClock(0.3);
      terminal.TypeKeys("x");
      if (byEsc) {
        terminal.TypeKeys("\x1b");
      } else {
        terminal.RaiseSignal(SIGTERM);
      }
      SystemPrinterPort port(terminal, PrinterDestination{fifo.string()});
      bool stopped = false;
      int signal = 0;
      try {
        port.Send(std::string(1 << 16, 'x'));
        port.FinishJob();
      } catch (const PrintingStopped&) {
        stopped = true;
      } catch (const TerminationRequested& termination) {
        signal = termination.Signal();
      }
      EXPECT_EQ(stopped, byEsc);
      EXPECT_EQ(signal, byEsc ? 0 : SIGTERM);
      EXPECT_EQ(terminal.PollKey().text, "x");
      if (withReader) {
        // Once what was written is read, the end of the file: the port let
        // go of the FIFO.
        char bytes[4096];
        ssize_t count;
        // Reading to a count of 0 means end of file, which needs every writer gone, so the port
        // has closed its end.
        while ((count = ::read(reader, bytes, sizeof bytes)) > 0) {
        }
        EXPECT_EQ(count, 0);
        ::close(reader);
      }
    }
  }
}

TEST(PrinterStopTest, StoppedJobLeavesTheHeadAtTheLineStart) {
  // A port that throws on every Send stands in for a job stopped mid-line. The head must return to
  // column 1 for the next job.
  struct StoppingPort : CapturedPrinterPort {
    void Send(std::string_view) override { throw PrintingStopped(); }
  } port;
  Printer printer(port);
  EXPECT_THROW(printer.PrinterText("NAME", false), PrintingStopped);
  EXPECT_EQ(printer.HeadColumn(), 1);
}

}  // namespace
}  // namespace clubdex
