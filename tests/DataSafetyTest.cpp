// The player file against a full disk, a second program, bad files and
// hostile typing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "FaultInjectingFileIo.h"
#include "Failure.h"
#include "KeyTexts.h"
#include "RosterFixture.h"

namespace clubdex {
namespace {

using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::TrimmedRow;

// Keeping the Enter and Esc keys as std::string lets them sit in the same brace lists as
// single-letter keys and be passed to TypeKeys like any other key.
const std::string kEnter(kEnterKey), kEsc(kEscKey);

// Points the program's data directory and its one program directory at the fixture's temporary
// directory, and its printer port at the fixture's printer, so each run reads and writes only the
// files a test prepares.
class DataSafetyTest : public testing::RosterFixture {
 protected:
  DataSafetyTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
    options.printerPort = &printer;
  }

  // Runs the whole program headless; returns its exit status, or -1 when the
  // key script ran out first.
  int RunProgram(HeadlessTerminal& run) {
    // RunRosterProgram ends by exception: ScriptExhausted when the queued keys run out first, and
    // ProgramExited carrying the status the program ended with.
    Console runConsole(run);
    try {
      RunRosterProgram(runConsole, options);
    } catch (const ScriptExhausted&) {
      return -1;
    } catch (const ProgramExited& exited) {
      return exited.status;
    }
    // A plain return is given -2 so it cannot be taken for the -1 of an exhausted script or for
    // any exit status.
    return -2;
  }

  // Runs the program in a child process whose files may not grow past
  // limit bytes; returns the child's exit status and the last screen's rows.
  std::pair<int, std::string> RunWithFileSizeLimit(HeadlessTerminal& run, rlim_t limit) {
    // The limit and the ignored signal are set only in the forked child, so the test process can
    // still grow its own files afterwards; the child's screen comes back through this pipe because
    // its memory is gone once it exits.
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      // With SIGXFSZ ignored, a write past the limit fails with an error the program can report,
      // instead of the signal ending the child.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit rl{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &rl);
      int status = RunProgram(run);
      std::string screen;
      for (int row = 1; row <= 24; ++row) screen += TrimmedRow(run.Presented(), row) + "\n";
      // Exit code 99 marks a failed write to the pipe, and 98 any run that did not end through
      // ProgramExited (the -1 and -2 of RunProgram).
      if (::write(pipeFds[1], screen.data(), screen.size()) < 0) ::_exit(99);
      ::_exit(status < 0 ? 98 : status);
    }
    ::close(pipeFds[1]);
    // The parent closed its own write end first, so this read loop sees end of file once the child
    // exits. Reading before waitpid also means a child whose screen is bigger than the pipe's
    // buffer is not left blocked.
    std::string screen;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) screen.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no test expects as a status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, screen};
  }

  // A key for the failure report, after its delay.
  static void AnswerReport(HeadlessTerminal& run) {
    // The key is queued ahead of time; advancing the clock by one lets the report's delay pass
    // before the key is read.
    run.AdvanceClock(1);
    run.TypeKeys("k");
  }
};

// Every key is queued before the run, and the child may grow its files only 100 bytes past the two
// records, less than the 211 bytes of a third, so the append runs out of room partway.
TEST_F(DataSafetyTest, FullDiskDuringAnAppendEndsWithReportAndKeepsEveryRecord) {
  const std::string before = PlayerBytes("SMITH") + PlayerBytes("ADAMS");
  WritePlayers(before);
  HeadlessTerminal run;
  run.TypeKeys(" ");
  run.TypeKeys("1");
  run.TypeKeys(kEnter);
  run.TypeText("jones");
  run.TypeKeys(std::string(kPgDnKey));
  run.TypeKeys(kEnter);
  run.TypeKeys("y");
  AnswerReport(run);
  auto [status, screen] = RunWithFileSizeLimit(run, before.size() + 100);
  EXPECT_EQ(status, 1);
  EXPECT_NE(screen.find("Disk full in module CLUBDEXM at address"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos);

  // Read in the test process, which has no size limit, so whatever the child left is seen as it
  // is.
  std::string after = DataFile();
  EXPECT_EQ(after.substr(0, before.size()), before);
  // The partial record is not counted, and the next append writes over it.
  Open();
  EXPECT_EQ(state->records.RecordCount(), 2);
  PlayerBuffer next;
  BlankPlayerRecord(next);
  StoreField(next, kPlayerName, "JONES");
  // The new record goes at offset 2 × 211 = 422, so the file ends up as the two old records plus
  // this one, with nothing of the partial record left over.
  state->records.StoreNew(next);
  EXPECT_EQ(DataFile(), before + std::string(next.begin(), next.end()));
}

// DELETED.DTA at 250 bytes is already past the 240-byte limit, so any write to it fails. The
// player file, DELETED.DTA and the absent CdxBOOK.BAK must all stay as they were.
TEST_F(DataSafetyTest, FullDiskForDeletedFileLeavesThePlayerFileAlone) {
  const std::string before = PlayerBytes("SMITH", "", '*');
  WritePlayers(before);
  const std::string earlier(250, 'e');  // DELETED.DTA is already at the limit
  testing::WriteFileBytes(dir / "DELETED.DTA", earlier);
  HeadlessTerminal run;
  run.TypeKeys(" ");
  run.TypeKeys("4");
  run.TypeKeys(kEnter);
  AnswerReport(run);
  auto [status, screen] = RunWithFileSizeLimit(run, 240);
  EXPECT_EQ(status, 1);
  EXPECT_NE(screen.find("Disk full in module CLUBDEXM"), std::string::npos) << screen;
  EXPECT_EQ(DataFile(), before);
  EXPECT_EQ(ReadFileBytes(dir / "DELETED.DTA"), earlier);
  EXPECT_FALSE(std::filesystem::exists(dir / "CdxBOOK.BAK"));
}

// A write that is killed or fails touches no other record.
TEST_F(DataSafetyTest, InterruptedWritesLeaveOtherRecordsIntact) {
  // Three records of 211 bytes each, 633 bytes in all. Record number 4 is one past the last, so
  // StoreInPlace appends; number 2 rewrites ADAMS in the middle.
  const std::string before = PlayerBytes("SMITH") + PlayerBytes("ADAMS") + PlayerBytes("JONES");
  PlayerBuffer changed;
  BlankPlayerRecord(changed);
  StoreField(changed, kPlayerName, "ADAMS");
  StoreField(changed, kStreetAdd, "moved");
  struct Case {
    const char* what;
    int recordNumber;  // 4 appends
    bool kill;
  };
  // Each case runs in a forked child, so a kill ends only the child and the file is read
  // afterwards exactly as the child left it.
  for (const Case& c : {Case{"append killed", 4, true}, Case{"edit killed", 2, true},
                        Case{"append fails", 4, false}, Case{"edit fails", 2, false}}) {
    SCOPED_TRACE(c.what);
    WritePlayers(before);
    pid_t child = ::fork();
    if (child == 0) {
      testing::FaultInjectingFileIo io;
      KeyedRecordFile records(dir.Path(), RosterFileParams(), io);
      records.Open();
      if (c.kill) {
        // Open's own calls are already counted, so Count() + 1 aims the kill or the failure at the
        // first call StoreInPlace makes.
        io.KillAt(io.Count() + 1);
      } else {
        io.FailAt(io.Count() + 1, EIO);
      }
      try {
        records.StoreInPlace(c.recordNumber, changed);
      } catch (const Failure&) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A kill must end the child by a signal; a failure must reach the Failure handler and its exit
    // code 3.
    EXPECT_TRUE(c.kill ? WIFSIGNALED(status) : WEXITSTATUS(status) == 3);
    std::string after = DataFile();
    // Records 1 and 3 (bytes 0–210 and 422–632) must be byte for byte as before, whichever record
    // the write aimed at.
    EXPECT_EQ(after.substr(0, 211), before.substr(0, 211));
    EXPECT_EQ(after.substr(2 * 211, 211), before.substr(2 * 211, 211));
    // Record 2 holds either its old bytes or the whole new record, never a mix of the two.
    EXPECT_TRUE(after.substr(211, 211) == before.substr(211, 211) ||
                after.substr(211, 211) == std::string(changed.begin(), changed.end()));
    // At most one record longer than before: 633 + 211 = 844 bytes, for the case where the append
    // got through.
    EXPECT_LE(after.size(), before.size() + 211);
  }
}

// Open holds the file in the test process, as a first program would; the second run shows the
// in-use message, takes its one key and exits with status 1.
TEST_F(DataSafetyTest, SecondProgramOnTheSameFileStopsWithoutWriting) {
  WritePlayers(PlayerBytes("SMITH"));
  Open();  // the first program holds the file
  HeadlessTerminal second;
  second.TypeKeys("k");
  EXPECT_EQ(RunProgram(second), 1);
  EXPECT_EQ(TrimmedRow(second.Presented(), 18),
            std::string(19, ' ') + "ClubdexM.Dat is in use by another program");
  EXPECT_EQ(DataFile(), PlayerBytes("SMITH"));

  // Once the lock is given up, a run with no keys gets as far as its welcome screen, whose row 18
  // counts the one record.
  state->records.Release();  // as before a hand-over
  HeadlessTerminal third;
  EXPECT_EQ(RunProgram(third), -1);  // reached its welcome screen
  EXPECT_NE(TrimmedRow(third.Presented(), 18).find("1 records in ClubdexM.Dat"), std::string::npos);
}

TEST_F(DataSafetyTest, BadFilesOpenAndAreNeverRewritten) {
  // A fixed seed makes the random files the same on every run, so a failing case can be repeated.
  std::mt19937 random(5);
  auto randomBytes = [&random](std::size_t count) {
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
  };
  std::string everyByte;
  // All 256 byte values, followed by the first 422 - 256 = 166 of them again, fill exactly two
  // 211-byte records.
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  struct Case {
    const char* what;
    std::string bytes;
    int records;
  };
  // Only whole 211-byte records are counted: 210 bytes give 0, and 211 × 5 + 17 give 5. The 31 MB
  // file holds 32,505,856 / 211, about 154,056 whole records, but is counted as 32,767.
  const Case cases[] = {
      {"one byte", "x", 0},
      {"a partial record", std::string(210, 'A'), 0},
      {"zero bytes", std::string(211 * 3, '\0'), 3},
      {"random with a partial end", randomBytes(211 * 5 + 17), 5},
      {"names of every byte", everyByte + everyByte.substr(0, 211 * 2 - 256), 2},
      {"31 MB", randomBytes(31 * 1024 * 1024), 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WritePlayers(c.bytes);
    HeadlessTerminal run;
    // The same walk through the program's screens for every case, ending with "q" and status 0;
    // reading a bad file must not change a byte of it.
    for (const std::string& key : {std::string(" "), std::string("v"), kEnter, std::string("1"), kEnter}) {
      run.TypeKeys(key);
    }
    run.AdvanceClock(1);  // past the tone of the message an empty file gives
    for (const std::string& key : {std::string(kPgDnKey), std::string(kPgUpKey), std::string(kPgUpKey),
                                   std::string("p"), kEsc, std::string("3"), kEnter}) {
      run.TypeKeys(key);
    }
    run.AdvanceClock(1);  // past the listing's polls
    run.TypeKeys(" ");
    run.TypeKeys("q");
    EXPECT_EQ(RunProgram(run), 0);
    EXPECT_TRUE(DataFile() == c.bytes) << "the file was changed";
    // A second run with no keys stops at its welcome screen, and row 18 gives the record count or
    // says there are none.
    HeadlessTerminal count;
    RunProgram(count);
    std::string row18 = TrimmedRow(count.Presented(), 18);
    if (c.records == 0) {
      EXPECT_NE(row18.find("There are no records"), std::string::npos) << row18;
    } else {
      EXPECT_NE(row18.find(" " + std::to_string(c.records) + " records in"), std::string::npos) << row18;
    }
  }
}

TEST_F(DataSafetyTest, PastedTextStoresNoQuoteOrControlCode) {
  std::string pasted;
  // 37 and 255 have no common factor, so every 255 bytes in a row hold each value from 1 to 255
  // once, zero never. The paste therefore holds the double quote, every control code and 127.
  for (int i = 0; i < 5000; ++i) pasted += static_cast<char>(1 + (i * 37) % 255);
  HeadlessTerminal run;
  run.TypeKeys(" ");
  run.TypeKeys("1");
  run.TypeKeys(kEnter);
  run.TypeText("Q" + pasted);  // the first field gets it all and refuses most
  run.TypeKeys(kEnter);
  // Each later field gets an overlapping 400-byte slice starting at field × 100, so every field
  // sees a different run of the same bytes.
  for (int field = 1; field < kPlayerFieldCount; ++field) {
    run.TypeText(pasted.substr(field * 100, 400));
    run.TypeKeys(kEnter);
  }
  run.TypeKeys("y");
  RunProgram(run);
  std::string data = DataFile();
  // The file must hold whole records only, so each offset i % 211 falls at the same place in every
  // record.
  ASSERT_EQ(data.size() % 211, 0u);
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % 211 == 210) continue;  // the mark
    auto byte = static_cast<unsigned char>(data[i]);
    EXPECT_FALSE(byte == '"' || byte < 32 || byte == 127) << "byte " << int(byte) << " at " << i;
  }
}

}  // namespace
}  // namespace clubdex
