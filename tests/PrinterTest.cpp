#include "Printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "Failure.h"
#include "HeadlessTerminal.h"
#include "PrinterPorts.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// The code of the failure that action raises, or nothing if it raises none.
std::optional<FailureCode> FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Code();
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
    EXPECT_EQ(port.Bytes().substr(std::string(c.lineSoFar).size()), c.sent);
    EXPECT_EQ(printer.HeadColumn(), c.headAfter);
  }
}

TEST_F(PrinterTest, NumbersTakePrintForm) {
  printer.PrinterText(12, false);
  printer.PrinterText(-5, false);
  printer.PrinterText(0, true);
  EXPECT_EQ(port.Bytes(), " 12 -5  0 \r\n");
}

TEST_F(PrinterTest, LinesEndInCrLfWithoutPageFeeds) {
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
  };
  for (const Case& c : {Case{nullptr, "/data/PRINTER.TXT"}, Case{"", "/data/PRINTER.TXT"},
                        Case{"/dev/usb/lp0", "/dev/usb/lp0"}, Case{"|lp", "|lp"}}) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    EXPECT_EQ(PrinterDestinationFor("/data", c.setting).text, c.destination);
  }
}

TEST_F(SystemPrinterPortTest, FileIsAppendedToAndReopenedForEachJob) {
  TempDir dir;
  std::filesystem::path file = dir / "PRINTER.TXT";
  mode_t savedMask = ::umask(022);
  SystemPrinterPort port(terminal, PrinterDestination{file.string()});
  port.Send("AB");
  port.Send("CD\r\n");
  port.FinishJob();
  ::umask(savedMask);
  EXPECT_EQ(ReadFileBytes(file), "ABCD\r\n");
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0644));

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
  std::string bytes = "LINE 1\r\n\xC9\xCD\xBB\r\n";
  port.Send(bytes);
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), bytes);
  port.Send("2\r\n");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), bytes + "2\r\n");
}

TEST_F(SystemPrinterPortTest, FailedCommandIsDeviceFaultAtJobEnd) {
  for (const char* command : {"|cat >/dev/null; exit 3", "|cat >/dev/null; kill -9 $$"}) {
    SCOPED_TRACE(command);
    SystemPrinterPort port(terminal, PrinterDestination{command});
    port.Send("x\r\n");
    EXPECT_EQ(FailureOf([&] { port.FinishJob(); }), FailureCode::DeviceFault);
  }
}

TEST_F(SystemPrinterPortTest, CommandThatStopsReadingIsDeviceFaultNotSigpipe) {
  SystemPrinterPort port(terminal, PrinterDestination{"|exit 0"});
  // More than a pipe holds, so the write must meet the closed end.
  EXPECT_EQ(FailureOf([&] { port.Send(std::string(1 << 20, 'x')); }), FailureCode::DeviceFault);
  EXPECT_EQ(FailureOf([&] { port.FinishJob(); }), std::nullopt);
}

TEST_F(SystemPrinterPortTest, CommandOfOnlyBlanksIsDeviceUnavailable) {
  for (const char* destination : {"|", "|   ", "| \t "}) {
    SCOPED_TRACE(destination);
    SystemPrinterPort port(terminal, PrinterDestination{destination});
    EXPECT_EQ(FailureOf([&] { port.Send("x\r\n"); }), FailureCode::DeviceUnavailable);
  }
}

// The "SigIgn:" line of /proc/<pid>/status for this set of ignored signals.
std::string IgnoredSignalsLine(std::uint64_t ignored) {
  char line[64];
  std::snprintf(line, sizeof line, "SigIgn:\t%016llx\n", static_cast<unsigned long long>(ignored));
  return line;
}

// The signals this process ignores, as /proc/self/status shows them.
std::uint64_t IgnoredSignals() {
  const std::string status = ReadFileBytes("/proc/self/status");
  return std::stoull(status.substr(status.find("SigIgn:") + 7), nullptr, 16);
}

constexpr std::uint64_t SignalBit(int signal) { return std::uint64_t{1} << (signal - 1); }

TEST_F(SystemPrinterPortTest, CommandStartsWithNoSignalIgnored) {
  const std::uint64_t inherited = IgnoredSignals();
  // As in the programs, which ignore these two for themselves.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction savedPipe {}, savedFileSize {};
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
  std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

bool EndsWithinASecond(pid_t pid) {
  for (int look = 0; look < 100 && ProcessRuns(pid); ++look) ::usleep(10'000);
  return !ProcessRuns(pid);
}

// A print command that never reads its input nor ends, as `sleep 100` does;
// it starts a child, as a shell script or a print filter would, and writes
// the child's pid to a file.
class HoldingCommandTest : public SystemPrinterPortTest {
 protected:
  void StartJob(SystemPrinterPort& port) {
    port.Send("first line\r\n");
    for (int look = 0; look < 500 && ReadFileBytes(pidFile).empty(); ++look) ::usleep(10'000);
    child = std::stoi(ReadFileBytes(pidFile));
    ASSERT_TRUE(ProcessRuns(child));
  }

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
  for (const Case& c : {Case{"waiting for the end", "", 0},
                        Case{"waiting for room in the pipe", "", 1 << 20},
                        Case{"a command deaf to SIGTERM", "trap '' TERM; ", 0}}) {
    SCOPED_TRACE(c.name);
    HeadlessTerminal terminal;
    SystemPrinterPort port(terminal, PrinterDestination{Command(c.before)});
    ASSERT_NO_FATAL_FAILURE(StartJob(port));
    std::filesystem::remove(pidFile);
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
  terminal.RaiseSignal(SIGTERM);
  EXPECT_THROW(port.FinishJob(), TerminationRequested);
  EXPECT_TRUE(EndsWithinASecond(child));
}

TEST_F(HoldingCommandTest, AbandonedJobEndsItsCommandAtOnce) {
  SystemPrinterPort port(terminal, PrinterDestination{Command()});
  ASSERT_NO_FATAL_FAILURE(StartJob(port));
  port.AbandonJob();
  EXPECT_TRUE(EndsWithinASecond(child));
}

TEST_F(SystemPrinterPortTest, KeysTypedWhileACommandRunsStayForTheProgram) {
  TempDir dir;
  SystemPrinterPort port(terminal,
                         PrinterDestination{"|sleep 0.2; cat > '" + (dir / "out").string() + "'"});
  terminal.TypeText("ab");
  port.Send("LINE\r\n");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(dir / "out"), "LINE\r\n");
  EXPECT_EQ(terminal.PollKey().text, "a");
  EXPECT_EQ(terminal.PollKey().text, "b");
}

TEST(PrinterStopTest, StoppedJobLeavesTheHeadAtTheLineStart) {
  struct StoppingPort : CapturedPrinterPort {
    void Send(std::string_view) override { throw PrintingStopped(); }
  } port;
  Printer printer(port);
  EXPECT_THROW(printer.PrinterText("NAME", false), PrintingStopped);
  EXPECT_EQ(printer.HeadColumn(), 1);
}

}  // namespace
}  // namespace clubdex
