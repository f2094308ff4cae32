// A purge that is killed or meets a failing file operation at any step loses
// no player: the player file holds either all the old records or exactly the
// new ones, and every player missing from it has its line in DELETED.DTA.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "FaultInjectingFileIo.h"
#include "Failure.h"
#include "KeyTexts.h"
#include "RosterFixture.h"
#include "RosterPurge.h"

namespace clubdex {
namespace {

using testing::FaultInjectingFileIo;
using testing::PlayerBytes;
using testing::ReadFileBytes;

// The old file holds four players, with ADAMS and BROWN carrying the delete mark '*'. kNewFile is
// what a complete purge leaves: the two unmarked players, with JONES now ahead of SMITH.
const std::string kOldFile = PlayerBytes("SMITH", "1 Main St") + PlayerBytes("ADAMS", "2 Oak", '*') +
                             PlayerBytes("JONES", "3 Elm") + PlayerBytes("BROWN", "4 Pine", '*');
const std::string kNewFile = PlayerBytes("JONES", "3 Elm") + PlayerBytes("SMITH", "1 Main St");
// This is each purged player's line in DELETED.DTA: name and street quoted, nine empty quoted
// fields, the mark last, and CR LF at the end.
const std::string kAdamsLine = "\"ADAMS\",\"2 Oak\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n";
const std::string kBrownLine = "\"BROWN\",\"4 Pine\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n";

class PurgeSafetyTest : public testing::RosterFixture {
 protected:
  // Runs the purge over the old file with io; returns normally or by Failure.
  void Purge(FaultInjectingFileIo& io) {
    WritePlayers(kOldFile);
    options.fileIo = &io;
    Open();
    terminal.TypeKeys(std::string(kEnterKey));
    terminal.TypeKeys("x");
    PurgeMarkedRecords(*state);
  }

  // What the next start of the program finds.
  void ExpectNoPlayerLost(const std::string& when) {
    SCOPED_TRACE(when);
    // The state under test is dropped first, so the file is read and opened again the way a fresh
    // start of the program would find it.
    state.reset();
    std::string data = DataFile();
    EXPECT_TRUE(data == kOldFile || data == kNewFile) << "player file is neither old nor new";
    if (data == kNewFile) {
      std::string deleted = ReadFileBytes(dir / "DELETED.DTA");
      EXPECT_NE(deleted.find(kAdamsLine), std::string::npos);
      EXPECT_NE(deleted.find(kBrownLine), std::string::npos);
    }
    RosterState restarted(console, options);
    OpenAndIndex(console, restarted.records, restarted.playerBuffer);
    // A player record is 211 bytes, so the restarted index must hold one record per 211 bytes of
    // whichever file is there: 4 for the old file, 2 for the new one.
    EXPECT_EQ(restarted.records.RecordCount(), static_cast<int>(data.size() / 211));
  }

  // Each step starts from an empty directory; Purge then writes the old file again.
  void Reset() {
    state.reset();
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
  }
};

TEST_F(PurgeSafetyTest, KillAtEveryFileOperation) {
  // A run with no fault counts and logs the file operations, and the loops below fault each one in
  // turn. More than 10 operations shows a real sequence of steps was seen.
  FaultInjectingFileIo counting;
  Purge(counting);
  const int operations = counting.Count();
  ASSERT_GT(operations, 10);
  ExpectNoPlayerLost("complete purge");
  EXPECT_EQ(DataFile(), kNewFile);

  for (int step = 1; step <= operations; ++step) {
    Reset();
    const std::string operation = counting.Log()[step - 1];
    // Each step runs in a forked child, so the kill at that operation ends only the child, and the
    // parent checks the files the child left behind.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FaultInjectingFileIo io;
      io.KillAt(step);
      try {
        Purge(io);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The _exit codes 2 and 0 are reached only if no kill happened, and this check counts both as
    // failures.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "at " << operation;
    ExpectNoPlayerLost("killed before " + std::to_string(step) + ": " + operation);
  }
}

TEST_F(PurgeSafetyTest, FailureAtEveryFileOperation) {
  FaultInjectingFileIo counting;
  Purge(counting);
  const int operations = counting.Count();
  // Every operation fails once with ENOSPC and once with EIO. A Failure must carry the matching
  // code, but the purge may also return normally; either way no player may be lost.
  for (int error : {ENOSPC, EIO}) {
    for (int step = 1; step <= operations; ++step) {
      Reset();
      const std::string operation = counting.Log()[step - 1];
      FaultInjectingFileIo io;
      io.FailAt(step, error);
      try {
        Purge(io);
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.Code(), error == EIO ? FailureCode::DeviceIOError : FailureCode::DiskFull);
      }
      ExpectNoPlayerLost(std::string(error == EIO ? "EIO" : "ENOSPC") + " at " + std::to_string(step) +
                         ": " + operation);
    }
  }
}

}  // namespace
}  // namespace clubdex
