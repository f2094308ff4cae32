/*
 * Tests for PurgeMarkedRecords, driven through RosterFixture. Each test writes player records into
 * ClubdexM.Dat, opens the roster state, queues keys on the terminal, runs the purge, and then
 * checks the data file, DELETED.DTA, the report rows and the in-memory index. Records marked '*'
 * are expected to be appended to DELETED.DTA as quoted, comma-separated lines ending in CR LF, and
 * the rest are rewritten in name order. Neither CdxFILT.DAT nor CdxBOOK.BAK may remain after a
 * good purge. A leftover backup or a vanished data file must raise a Failure before anything is
 * written.
 */
#include "RosterPurge.h"

#include <gtest/gtest.h>

#include <functional>

#include "Failure.h"
#include "KeyTexts.h"
#include "RosterFixture.h"

namespace clubdex {
namespace {

using testing::PlayerBytes;
using testing::ReadFileBytes;

const std::string kEnter(kEnterKey), kEsc(kEscKey);

class RosterPurgeTest : public testing::RosterFixture {
 protected:
  // Keys are queued before the call because the purge reads them from the terminal's script. Enter
  // answers the warning, and "x" answers the closing prompt.
  void RunPurge() {
    terminal.TypeKeys(kEnter);
    terminal.TypeKeys("x");  // "Press any key to continue..."
    PurgeMarkedRecords(*state);
  }
  std::string Deleted() const { return ReadFileBytes(dir / "DELETED.DTA"); }
  bool Exists(const char* name) const { return std::filesystem::exists(dir / name); }
};

// A key other than Enter or Esc ("d" here) is passed over on the warning. Esc then leaves the data
// byte for byte and creates neither the export file nor the work file.
TEST_F(RosterPurgeTest, EscOnTheWarningChangesNothing) {
  std::string bytes = PlayerBytes("SMITH", "", '*');
  WritePlayers(bytes);
  Open();
  terminal.TypeKeys("d");
  terminal.TypeKeys(kEsc);
  PurgeMarkedRecords(*state);
  EXPECT_EQ(DataFile(), bytes);
  EXPECT_FALSE(Exists("DELETED.DTA"));
  EXPECT_FALSE(Exists("CdxFILT.DAT"));
}

// Only Esc is queued, so the screen still shows the warning. Rows 11 to 14 must all begin at
// column 18 (index 17).
TEST_F(RosterPurgeTest, WarningScreen) {
  Open();
  terminal.TypeKeys(kEsc);
  PurgeMarkedRecords(*state);
  EXPECT_EQ(Row(8), std::string(24, ' ') + "\xB3" + std::string(4, ' ') + ">>> W A R N I N G <<<" +
                        std::string(5, ' ') + "\xB3");
  for (int row : {11, 12, 13, 14}) EXPECT_EQ(Row(row).find_first_not_of(' '), 17u) << row;
  EXPECT_EQ(Row(11), std::string(17, ' ') + "This procedure filters ClubdexM.Dat, removing");
  EXPECT_EQ(Row(16), std::string(22, ' ') + "Press <Enter> to delete ClubdexM.Dat");
}

// With no marks, the purge still rebuilds the file in name order and creates an empty DELETED.DTA.
// The report reads 0 exported and 3 kept.
TEST_F(RosterPurgeTest, NoMarksRebuildsInNameOrderAndCreatesDeletedFile) {
  WritePlayers(PlayerBytes("SMITH") + PlayerBytes("ADAMS") + PlayerBytes("JONES"));
  Open();
  RunPurge();
  EXPECT_EQ(DataFile(), PlayerBytes("ADAMS") + PlayerBytes("JONES") + PlayerBytes("SMITH"));
  EXPECT_TRUE(Exists("DELETED.DTA"));
  EXPECT_EQ(Deleted(), "");
  EXPECT_EQ(Row(8), std::string(19, ' ') + "Putting 0 records in DELETED.DTA");
  EXPECT_EQ(Row(10), std::string(19, ' ') + "ClubdexM.Dat now contains 3 records");
  EXPECT_FALSE(Exists("CdxFILT.DAT"));
  EXPECT_FALSE(Exists("CdxBOOK.BAK"));
  EXPECT_EQ(state->records.RecordCount(), 3);
}

// The exported lines come out in name order, so ADAMS precedes BROWN even though BROWN is earlier
// in the file. Each line quotes every field in field order, keeps leading blanks such as those in
// "  555 1234", and ends with the mark.
TEST_F(RosterPurgeTest, MixedMarksExportExactLinesAndKeepTheRest) {
  PlayerBuffer full;
  BlankPlayerRecord(full);
  const char* texts[] = {"BROWN", "1 Main St", "Springfield", "  555 1234", "12 5ft 90lb",
                         "Ann Brown", "555-9876", "Catcher", "03/01/91", "02/15/91", "None"};
  for (int i = 0; i < kPlayerFieldCount; ++i) StoreField(full, PlayerField(i), texts[i]);
  SetDeleteMark(full, '*');
  WritePlayers(PlayerBytes("SMITH") + std::string(full.begin(), full.end()) +
               PlayerBytes("ADAMS", "", '*') + PlayerBytes("JONES"));
  Open();
  RunPurge();
  const std::string expectedLines =
      "\"ADAMS\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n"
      "\"BROWN\",\"1 Main St\",\"Springfield\",\"  555 1234\",\"12 5ft 90lb\",\"Ann Brown\","
      "\"555-9876\",\"Catcher\",\"03/01/91\",\"02/15/91\",\"None\",\"*\"\r\n";
  EXPECT_EQ(Deleted(), expectedLines);
  EXPECT_EQ(DataFile(), PlayerBytes("JONES") + PlayerBytes("SMITH"));
  EXPECT_EQ(Row(8), std::string(19, ' ') + "Putting 2 records in DELETED.DTA");
  // The index is rebuilt against the new file, so its second entry (SMITH) carries record number
  // 1.
  EXPECT_EQ(state->records.Index()[1].recordNumber, 1);

  // A second purge finds no marks and adds nothing.
  RunPurge();
  EXPECT_EQ(DataFile(), PlayerBytes("JONES") + PlayerBytes("SMITH"));
  EXPECT_EQ(Deleted(), expectedLines);
}

TEST_F(RosterPurgeTest, AllMarkedLeavesAnEmptyFile) {
  WritePlayers(PlayerBytes("SMITH", "", '*') + PlayerBytes("ADAMS", "", '*'));
  // Earlier content of DELETED.DTA must survive; new lines go after it.
  testing::WriteFileBytes(dir / "DELETED.DTA", "earlier line\r\n");
  Open();
  RunPurge();
  EXPECT_EQ(DataFile(), "");
  EXPECT_EQ(Row(10), std::string(19, ' ') + "ClubdexM.Dat now contains 0 records");
  EXPECT_NE(Row(18).find("There are no records in the ClubdexM.Dat file"), std::string::npos);
  EXPECT_EQ(Deleted().rfind("earlier line\r\n\"ADAMS\"", 0), 0u);  // appended after
  EXPECT_EQ(state->records.RecordCount(), 0);
}

// A stale work file holding three records must not leak into the result: only SMITH remains.
TEST_F(RosterPurgeTest, LeftoverWorkFileAddsNothing) {
  testing::WriteFileBytes(dir / "CdxFILT.DAT", PlayerBytes("GHOST1") + PlayerBytes("GHOST2") +
                                                   PlayerBytes("GHOST3"));
  WritePlayers(PlayerBytes("SMITH"));
  Open();
  RunPurge();
  EXPECT_EQ(DataFile(), PlayerBytes("SMITH"));
}

TEST_F(RosterPurgeTest, EmptyFileIsReplacedByAnEmptyFile) {
  Open();
  RunPurge();
  EXPECT_EQ(DataFile(), "");
  EXPECT_EQ(Row(10), std::string(19, ' ') + "ClubdexM.Dat now contains 0 records");
}

TEST_F(RosterPurgeTest, SameNameTwiceExportsOnlyTheMarkedOne) {
  WritePlayers(PlayerBytes("TWIN", "keep me") + PlayerBytes("TWIN", "drop me", '*'));
  Open();
  RunPurge();
  EXPECT_EQ(DataFile(), PlayerBytes("TWIN", "keep me"));
  EXPECT_EQ(Deleted(), "\"TWIN\",\"drop me\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
}

// Only Enter is queued, so the Failure must come before the report's key wait. Both the data file
// and the old backup are left exactly as they were.
TEST_F(RosterPurgeTest, LeftoverBackupEndsWithTheReportAndLosesNothing) {
  std::string bytes = PlayerBytes("SMITH") + PlayerBytes("ADAMS", "", '*');
  WritePlayers(bytes);
  testing::WriteFileBytes(dir / "CdxBOOK.BAK", "old backup");
  Open();
  terminal.TypeKeys(kEnter);
  try {
    PurgeMarkedRecords(*state);
    ADD_FAILURE() << "the purge went through";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Code(), FailureCode::FileAlreadyExists);
  }
  EXPECT_EQ(DataFile(), bytes);
  EXPECT_EQ(ReadFileBytes(dir / "CdxBOOK.BAK"), "old backup");
}

// Whatever stops a purge before its swap is found before the first line goes
// to DELETED.DTA: the file stays as it was, so a purge repeated after the
// cause is removed exports each player once.
TEST_F(RosterPurgeTest, RefusedPurgeWritesNothingToDeletedFile) {
  // spoil runs after Open, so the roster state already has the data file open when the directory
  // is damaged.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;  // after the program opened its file
    FailureCode code;
  };
  const Case cases[] = {
      {"leftover backup",
       [](const std::filesystem::path& dir) { testing::WriteFileBytes(dir / "CdxBOOK.BAK", "old backup"); },
       FailureCode::FileAlreadyExists},
      {"data file gone",
       [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "ClubdexM.Dat"); },
       FailureCode::FileNotFound},
  };
  const std::string earlierLine = "\"EARLIER\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's state is dropped before its directory is wiped and recreated.
    state.reset();
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
    WritePlayers(PlayerBytes("SMITH") + PlayerBytes("ADAMS", "", '*'));
    testing::WriteFileBytes(dir / "DELETED.DTA", earlierLine);
    Open();
    c.spoil(dir.Path());
    // A second attempt shows that the first left DELETED.DTA unchanged. A retry therefore cannot
    // export ADAMS twice.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      terminal.TypeKeys(kEnter);
      try {
        PurgeMarkedRecords(*state);
        ADD_FAILURE() << "the purge went through";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.Code(), c.code);
      }
      EXPECT_EQ(Deleted(), earlierLine);
    }
  }
}

}  // namespace
}  // namespace clubdex
