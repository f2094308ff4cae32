#include "Printer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Failure.h"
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

TEST(SystemPrinterPortTest, DestinationComesFromSettingOrDataDirectory) {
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

TEST(SystemPrinterPortTest, FileIsAppendedToAndReopenedForEachJob) {
  TempDir dir;
  std::filesystem::path file = dir / "PRINTER.TXT";
  mode_t savedMask = ::umask(022);
  SystemPrinterPort port(PrinterDestination{file.string()});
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

TEST(SystemPrinterPortTest, MissingDirectoryIsDeviceUnavailable) {
  TempDir dir;
  SystemPrinterPort port(PrinterDestination{(dir / "no-such-dir" / "PRINTER.TXT").string()});
  EXPECT_EQ(FailureOf([&] { port.Send("x"); }), FailureCode::DeviceUnavailable);
}

TEST(SystemPrinterPortTest, PrinterFileOnAFullDiskIsDiskFullNamingTheFile) {
  SystemPrinterPort port(PrinterDestination{"/dev/full"});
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

TEST(SystemPrinterPortTest, CommandReceivesEachJobOnItsInput) {
  TempDir dir;
  std::filesystem::path out = dir / "job.txt";
  SystemPrinterPort port(PrinterDestination{"|cat >> '" + out.string() + "'"});
  std::string bytes = "LINE 1\r\n\xC9\xCD\xBB\r\n";
  port.Send(bytes);
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), bytes);
  port.Send("2\r\n");
  port.FinishJob();
  EXPECT_EQ(ReadFileBytes(out), bytes + "2\r\n");
}

TEST(SystemPrinterPortTest, FailedCommandIsDeviceFaultAtJobEnd) {
  for (const char* command : {"|cat >/dev/null; exit 3", "|cat >/dev/null; kill -9 $$"}) {
    SCOPED_TRACE(command);
    SystemPrinterPort port(PrinterDestination{command});
    port.Send("x\r\n");
    EXPECT_EQ(FailureOf([&] { port.FinishJob(); }), FailureCode::DeviceFault);
  }
}

TEST(SystemPrinterPortTest, CommandThatStopsReadingIsDeviceFaultNotSigpipe) {
  SystemPrinterPort port(PrinterDestination{"|exit 0"});
  // More than a pipe holds, so the write must meet the closed end.
  EXPECT_EQ(FailureOf([&] { port.Send(std::string(1 << 20, 'x')); }), FailureCode::DeviceFault);
  EXPECT_EQ(FailureOf([&] { port.FinishJob(); }), std::nullopt);
}

}  // namespace
}  // namespace clubdex
