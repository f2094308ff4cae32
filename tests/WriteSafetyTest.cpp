// Every write of the exchange commands and the purge, failed at each of its
// system calls in turn and killed at each of them and at random instants:
// the folder's files are as they were before or as the finished command
// leaves them, never between, and the same command run again finishes with
// every record exactly once and no work file left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "CommentExchange.h"
#include "CommentRecord.h"
#include "ExchangeCommands.h"
#include "Failure.h"
#include "FaultInjectingFileIo.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PlayerExchange.h"
#include "RosterFixture.h"
#include "RosterPurge.h"
#include "SuiteFiles.h"
#include "WriteSafetySupport.h"

namespace clubdex {
namespace {

using testing::FaultInjectingFileIo;
using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::TrimmedRow;
using testing::WriteFileBytes;
using namespace testing::writesafety;

const std::string kPlayersCsv = "PlayerName,StreetAdd\r\nNEWMAN,9 Ash\r\nOWENS,\r\nPARKS,7 Oak\r\n";

std::vector<WriteOperation> Operations() {
  const ExchangeFormat players = PlayerExchangeFormat();
  const ExchangeFormat comments = CommentExchangeFormat();
  const std::string roster = PlayerBytes("SMITH", "1 Main") + PlayerBytes("ADAMS", "2 Oak", '*') +
                             PlayerBytes("JONES", "3 Elm") + PlayerBytes("BROWN", "", '*');
  return {
      {"export over an earlier export",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         WriteFileBytes(dir / "out.csv", "last week's export\r\n");
       },
       Exchange(ExportCsv, players, "out.csv")},
      {"import",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         WriteFileBytes(dir / "in.csv", kPlayersCsv);
       },
       Exchange(ImportCsv, players, "in.csv")},
      {"import updating stored players",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         WriteFileBytes(dir / "in.csv", "PlayerName,StreetAdd\r\nNEWMAN,9 Ash\r\nJONES,4 Elm\r\n");
       },
       [=](const std::filesystem::path& dir, FileIo& io) {
         std::ostringstream out, err;
         CsvOptions options;
         options.existing = ExistingRecords::Update;
         ImportCsvWith(players, dir, (dir / "in.csv").string(), options, out, err, io);
       }},
      {"import into a folder without a data file",
       [=](const std::filesystem::path& dir) { WriteFileBytes(dir / "in.csv", kPlayersCsv); },
       Exchange(ImportCsv, players, "in.csv")},
      {"restore",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, PlayerBytes("SMITH", "1 Main"));
         WriteFileBytes(dir / kDeletedFile, DeletedLineOf("ADAMS") + DeletedLineOf("BROWN"));
       },
       Exchange(RestoreDeleted, players, kDeletedFile)},
      {"comments import",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kCommentsDataFile, CommentBytes("ADAMS", "Good arm"));
         WriteFileBytes(dir / "in.csv", "PlayerName,Line1\r\nBROWN,Fast\r\nCLARK,Tall\r\n");
       },
       Exchange(ImportCsv, comments, "in.csv")},
      {"purge",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         WriteFileBytes(dir / kDeletedFile, DeletedLineOf("EARLIER"));
       },
       PurgeAsTheProgramDoes},
      {"first purge",
       [=](const std::filesystem::path& dir) { WriteFileBytes(dir / kRosterDataFile, roster); },
       PurgeAsTheProgramDoes},
      {"restore of a backup",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         WriteFileBytes(dir / kCommentsDataFile, CommentBytes("ADAMS", "Good arm"));
         WriteFileBytes(dir / kDeletedFile, DeletedLineOf("EARLIER"));
         PlaceABackupIn(dir);
       },
       RestoreThePlacedBackup},
  };
}

WriteOperation OperationNamed(std::string_view name) {
  for (const WriteOperation& operation : Operations()) {
    if (operation.name == name) return operation;
  }
  throw std::logic_error("no operation " + std::string(name));
}

class WriteSafetyTest : public ::testing::TestWithParam<WriteOperation> {};

TEST_P(WriteSafetyTest, FailureAtEveryCallLeavesBeforeOrAfter) {
  const WriteOperation& operation = GetParam();
  const Outcomes outcomes = CleanRun(operation);
  for (int error : {ENOSPC, EIO, EFBIG, EPERM}) {
    for (int step = 1; step <= outcomes.calls; ++step) {
      ScratchFolder dir;
      operation.setUp(dir.Path());
      FaultInjectingFileIo io;
      io.FailAt(step, error);
      operation.run(dir.Path(), io);
      const std::string where = std::string(std::strerror(error)) + " at " + outcomes.log[step - 1];
      ExpectBeforeOrAfter(Snapshot(dir.Path()), outcomes, where);
      ExpectRunAgainFinishes(operation, dir.Path(), outcomes, where);
    }
  }
}

class KillAtEveryCallTest : public ::testing::TestWithParam<WriteOperation> {};

TEST_P(KillAtEveryCallTest, LeavesBeforeOrAfterForTheNextStart) {
  const WriteOperation& operation = GetParam();
  const Outcomes outcomes = CleanRun(operation);
  for (int step = 1; step <= outcomes.calls; ++step) {
    ScratchFolder dir;
    operation.setUp(dir.Path());
    ASSERT_TRUE(KilledInChild([&] {
      FaultInjectingFileIo io;
      io.KillAt(step);
      operation.run(dir.Path(), io);
    })) << "not killed at " << outcomes.log[step - 1];
    const std::string where = "killed before " + outcomes.log[step - 1];
    ExpectBeforeOrAfter(SnapshotAfterRestart(dir.Path()), outcomes, where);
    ExpectRunAgainFinishes(operation, dir.Path(), outcomes, where);
  }
}

std::string NameOf(const ::testing::TestParamInfo<WriteOperation>& info) { return TestNameOf(info.param.name); }

// Nothing can remove an export's temporary file after kill -9 (the target
// itself is still old or new, as the failure table shows for every call).
std::vector<WriteOperation> KillableOperations() {
  std::vector<WriteOperation> operations = Operations();
  std::erase_if(operations, [](const WriteOperation& operation) { return operation.name.starts_with("export"); });
  return operations;
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteSafetyTest, ::testing::ValuesIn(Operations()), NameOf);
INSTANTIATE_TEST_SUITE_P(Writes, KillAtEveryCallTest, ::testing::ValuesIn(KillableOperations()), NameOf);

// The data reaches the disk before it is named: every file renamed into
// place was synced after its last write, and its folder after the rename.
TEST(WriteOrderTest, EveryFileIsSyncedBeforeItIsNamedAndItsFolderAfter) {
  for (const WriteOperation& operation : Operations()) {
    SCOPED_TRACE(operation.name);
    const Outcomes outcomes = CleanRun(operation);
    ExpectSyncedBeforeRenamed(outcomes.log);
  }
}

TEST(WriteOrderTest, PurgeMakesItsJournalAndDeletedLinesDurableBeforeItsSwap) {
  const WriteOperation purge = OperationNamed("purge");
  const Outcomes outcomes = CleanRun(purge);
  const std::vector<std::string>& log = outcomes.log;
  // The first such call from position from on.
  const auto at = [&](const std::string& call, const std::string& file, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i) {
      if (log[i].starts_with(call + " ") && log[i].ends_with(file)) return static_cast<int>(i);
    }
    return -1;
  };
  const int swap = at("rename", std::string("/") + kRosterDataFile);
  ASSERT_GE(swap, 0);
  // The journal is written whole under another name and renamed in.
  const int journal = at("rename", std::string("/") + kPurgeJournalFile);
  ASSERT_GE(journal, 0);
  EXPECT_LT(journal, at("write", kDeletedFile));
  EXPECT_LT(at("write", kDeletedFile), at("fsync", kDeletedFile));
  EXPECT_LT(at("fsync", kDeletedFile), swap);
  EXPECT_GT(at("unlink", kPurgeJournalFile, static_cast<std::size_t>(swap)), swap);
}

TEST(WriteOrderTest, AFirstPurgeMakesDeletedFileNameDurableBeforeItsSwap) {
  const WriteOperation purge = OperationNamed("first purge");
  const std::vector<std::string> log = CleanRun(purge).log;
  const auto made = std::find_if(log.begin(), log.end(), [](const std::string& call) {
    return call.starts_with("open ") && call.ends_with(std::string("/") + kDeletedFile);
  });
  ASSERT_NE(made, log.end());
  const std::string folder = made->substr(5, made->size() - 5 - std::string(kDeletedFile).size() - 1);
  const auto swap = std::find_if(made, log.end(), [](const std::string& call) {
    return call.starts_with("rename ") && call.ends_with(std::string("/") + kRosterDataFile);
  });
  ASSERT_NE(swap, log.end());
  EXPECT_NE(std::find(made, swap, "fsync " + folder), swap) << "the folder is not synced after DELETED.DTA is made";
}

// A restore of a backup takes effect when its journal is renamed in: every
// copy is durable before, and no file is put in place until after.
TEST(WriteOrderTest, RestoreMakesEveryCopyAndItsJournalDurableBeforeItsFirstRename) {
  const WriteOperation restore = Operations().back();
  ASSERT_EQ(restore.name, "restore of a backup");
  const std::vector<std::string> log = CleanRun(restore).log;
  std::vector<std::size_t> copiesSynced, copiesRenamed, journalRenamed;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].starts_with("fsync ") && log[i].ends_with(".restoring")) copiesSynced.push_back(i);
    if (log[i].starts_with("rename ") && log[i].find(".restoring ") != std::string::npos) copiesRenamed.push_back(i);
    if (log[i].starts_with("rename ") && log[i].ends_with(std::string("/") + kRestoreJournalFile)) {
      journalRenamed.push_back(i);
    }
  }
  ASSERT_EQ(copiesSynced.size(), 2u);
  ASSERT_EQ(copiesRenamed.size(), 2u);
  ASSERT_EQ(journalRenamed.size(), 1u);
  EXPECT_LT(copiesSynced.back(), journalRenamed.front());
  EXPECT_LT(journalRenamed.front(), copiesRenamed.front());
  EXPECT_NE(std::find(log.begin() + static_cast<long>(copiesRenamed.back()), log.end(),
                      "unlink " + log[journalRenamed.front()].substr(log[journalRenamed.front()].rfind(' ') + 1)),
            log.end())
      << "the journal is not removed after the files are in place";
}

// Kills at instants no error return can reach: inside a write, between two
// calls. The number of runs is CLUBDEX_KILL_RUNS (make kill-soak raises it).
class RandomKillTest : public ::testing::TestWithParam<WriteOperation> {};

TEST_P(RandomKillTest, KilledAtRandomInstantsLeavesBeforeOrAfter) {
  const WriteOperation& operation = GetParam();
  const Outcomes outcomes = CleanRun(operation);
  const double seconds = SecondsInChild(operation);
  const int runs = KillRuns(100);
  std::mt19937 random(20261213);
  int killedInside = 0;
  for (int run = 0; run < runs; ++run) {
    // Under load the clean runs may have been timed slower than this run
    // goes: a kill that came after the end is tried again, sooner, on a fresh
    // folder, a few times at most, so that the count below still tells a
    // kill that never lands inside.
    double latest = seconds;
    for (int attempt = 0; attempt < 3; ++attempt) {
      ScratchFolder dir;
      operation.setUp(dir.Path());
      const double delay = std::uniform_real_distribution<double>(0.0, latest)(random);
      const bool inside = KillChildAfter(delay, [&] { operation.run(dir.Path(), FileIo::System()); });
      const std::string where = "run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " s";
      ExpectBeforeOrAfter(SnapshotAfterRestart(dir.Path()), outcomes, where);
      ExpectRunAgainFinishes(operation, dir.Path(), outcomes, where);
      if (HasFailure()) return;
      if (inside) {
        ++killedInside;
        break;
      }
      latest = delay;
    }
  }
  // Kills must land while the command runs, or this proves little.
  EXPECT_GT(killedInside, runs / 3);
}

// Long enough for random instants to fall inside. earlierLines: DELETED.DTA
// holds a line from an earlier purge.
std::vector<WriteOperation> KilledOperations(bool earlierLines = true) {
  const ExchangeFormat players = PlayerExchangeFormat();
  std::string roster;
  std::string csv = "PlayerName,StreetAdd\r\n";
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "PLAYER " + std::to_string(100000 + i * 7919 % 100000);
    roster += PlayerBytes(name, "Street " + std::to_string(i), i % 3 == 0 ? '*' : ' ');
    csv += "NEW " + name + ",Road " + std::to_string(i) + "\r\n";
  }
  return {
      {"import",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         WriteFileBytes(dir / "in.csv", csv);
       },
       Exchange(ImportCsv, players, "in.csv")},
      {"purge",
       [=](const std::filesystem::path& dir) {
         WriteFileBytes(dir / kRosterDataFile, roster);
         if (earlierLines) WriteFileBytes(dir / kDeletedFile, DeletedLineOf("EARLIER"));
       },
       PurgeAsTheProgramDoes},
  };
}

INSTANTIATE_TEST_SUITE_P(Writes, RandomKillTest, ::testing::ValuesIn(KilledOperations()), NameOf);

// A FAT file system (a USB stick) has no hard links, so the purge's backup
// name cannot be made; the data file's name must still lead to the old or
// the new file at every instant. Mounted through FUSE (fusefat), where the
// machine has it.
class FatFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fat.Mounted()) GTEST_SKIP() << fat.WhyNot();
    mounted = fat.Path();
  }

  FatImage fat;
  std::filesystem::path mounted;
};

// Imported players, two marked, purged: the FUSE driver hands back zeros
// for an open file once another descriptor of it has been closed, which
// once made a purge copy zeros over the whole roster.
TEST_F(FatFolderTest, PurgeAfterAnImportKeepsTheUnmarkedPlayers) {
  ScratchFolder dir(mounted);
  WriteFileBytes(dir.Path() / "in.csv", "PlayerName,StreetAdd\r\nADAMS,1 Oak\r\nBROWN,2 Elm\r\nCLARK,3 Ash\r\n");
  std::ostringstream out, err;
  ASSERT_EQ(ImportCsv(PlayerExchangeFormat(), dir.Path(), (dir.Path() / "in.csv").string(), out, err), 0) << err.str();
  InRosterProgram(dir.Path(), FileIo::System(), [](RosterState& state, HeadlessTerminal& terminal) {
    for (const char* name : {"ADAMS", "CLARK"}) {
      PlayerBuffer record;
      const int position = state.records.FindByName(name, record);
      ASSERT_GT(position, 0);
      SetDeleteMark(record, '*');
      state.records.StoreInPlace(state.records.RecordNumberAt(position), record);
    }
    terminal.TypeKeys(std::string(kEnterKey));
    terminal.TypeKeys("x");
    PurgeMarkedRecords(state);
    EXPECT_EQ(TrimmedRow(state.console.Screen(), 10), std::string(19, ' ') + "ClubdexM.Dat now contains 1 records");
  });
  EXPECT_EQ(ReadFileBytes(dir.Path() / kRosterDataFile), PlayerBytes("BROWN", "2 Elm"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / kDeletedFile),
            "\"ADAMS\",\"1 Oak\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n"
            "\"CLARK\",\"3 Ash\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
}

// This file system will not lengthen a file that has data: the lines go to
// DELETED.DTA through a copy beside it, cut short anywhere or not.
TEST_F(FatFolderTest, PurgeWithAnEarlierDeletedFileAddsItsLinesThroughACopy) {
  const std::string roster = PlayerBytes("SMITH", "1 Main") + PlayerBytes("ADAMS", "", '*');
  const WriteOperation purge{"purge",
                             [&](const std::filesystem::path& dir) {
                               WriteFileBytes(dir / kRosterDataFile, roster);
                               WriteFileBytes(dir / kDeletedFile, DeletedLineOf("EARLIER"));
                             },
                             PurgeAsTheProgramDoes};
  const Outcomes outcomes = CleanRun(purge, mounted);
  EXPECT_EQ(outcomes.after.at(kDeletedFile), DeletedLineOf("EARLIER") + DeletedLineOf("ADAMS"));
  EXPECT_EQ(outcomes.after.at(kRosterDataFile), PlayerBytes("SMITH", "1 Main"));
  for (int step = 1; step <= outcomes.calls; ++step) {
    ScratchFolder dir(mounted);
    purge.setUp(dir.Path());
    ASSERT_TRUE(KilledInChild([&] {
      FaultInjectingFileIo io;
      io.KillAt(step);
      purge.run(dir.Path(), io);
    }));
    const std::string where = "killed before " + outcomes.log[step - 1];
    ExpectBeforeOrAfter(SnapshotAfterRestart(dir.Path()), outcomes, where);
    ExpectRunAgainFinishes(purge, dir.Path(), outcomes, where);
    if (HasFailure()) return;
  }
}

// fusefat cannot make a file that already has data longer, so DELETED.DTA
// starts missing here.
TEST_F(FatFolderTest, PurgeAndImportLeaveBeforeOrAfterWhenFailedOrKilled) {
  for (const WriteOperation& operation : KilledOperations(false)) {
    SCOPED_TRACE(operation.name);
    const Outcomes outcomes = CleanRun(operation, mounted);
    for (int step = 1; step <= outcomes.calls; ++step) {
      ScratchFolder dir(mounted);
      operation.setUp(dir.Path());
      FaultInjectingFileIo io;
      io.FailAt(step, ENOSPC);
      operation.run(dir.Path(), io);
      ExpectBeforeOrAfter(Snapshot(dir.Path()), outcomes, "ENOSPC at " + outcomes.log[step - 1]);
    }
    const double seconds = SecondsInChild(operation, mounted);
    std::mt19937 random(4096);
    std::uniform_real_distribution<double> instant(0.0, seconds);
    for (int run = 0; run < KillRuns(100) / 4; ++run) {
      ScratchFolder dir(mounted);
      operation.setUp(dir.Path());
      KillChildAfter(instant(random), [&] { operation.run(dir.Path(), FileIo::System()); });
      const std::string where = "kill " + std::to_string(run);
      ExpectBeforeOrAfter(SnapshotAfterRestart(dir.Path()), outcomes, where);
      ExpectRunAgainFinishes(operation, dir.Path(), outcomes, where);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace clubdex
