// The weekly sign-up sheet imported again: the players already stored are
// refused, left as they are, or updated from the sheet's cells.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CommentExchange.h"
#include "CommentRecord.h"
#include "ExchangeCommands.h"
#include "PlayerExchange.h"
#include "PlayerRecord.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Builds the bytes of a player record: a blank record with name, street and home phone stored and
// the delete mark set.
std::string Player(const char* name, const char* street, const char* phone, char mark = ' ') {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  StoreField(record, kPlayerName, name);
  StoreField(record, kStreetAdd, street);
  StoreField(record, kHomePhone, phone);
  SetDeleteMark(record, mark);
  return std::string(record.begin(), record.end());
}

// Builds a comment record filled with spaces, with the name, the date and the first two comment
// lines stored.
std::string Comment(const char* name, const char* date, const char* line1, const char* line2) {
  CommentBuffer record;
  record.fill(' ');
  StoreField(record, kPlayerNameField, name);
  StoreField(record, kCommentDateField, date);
  StoreField(record, CommentLineField(1), line1);
  StoreField(record, CommentLineField(2), line2);
  return std::string(record.begin(), record.end());
}

// Holds ImportCsvWith's return value, what it wrote to out and err, and the data file's bytes
// after the import.
struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::string stored;
};

// Each call gets its own temporary directory. It writes stored as the format's data file and sheet
// as week2.csv, imports with the given choice for players already stored, and reads the data file
// back.
Outcome Import(const ExchangeFormat& format, const std::string& stored, const std::string& sheet,
               ExistingRecords existing) {
  TempDir dir;
  WriteFileBytes(dir / format.file.fileName, stored);
  WriteFileBytes(dir / "week2.csv", sheet);
  std::ostringstream out, err;
  CsvOptions options;
  options.existing = existing;
  const std::string sheetPath = (dir / "week2.csv").string();
  const int status = ImportCsvWith(format, dir.Path(), sheetPath, options, out, err);
  // Problems name the sheet as it was given: here, by its name alone.
  std::string said = err.str();
  // Every occurrence of the full path is replaced, searching again from the start after each one,
  // so the expected messages hold wherever the temporary directory lies.
  for (std::size_t at; (at = said.find(sheetPath)) != std::string::npos;) said.replace(at, sheetPath.size(), "week2.csv");
  return {status, out.str(), said, ReadFileBytes(dir / format.file.fileName)};
}

// Last week's roster: ADAMS marked for the purge.
const std::string kWeekOne = Player("SMITH, JOE", "1 Main", "555-0101") + Player("ADAMS", "2 Oak", "555-0202", '*');

// The sheet has grown by NEWMAN; SMITH's phone changed; ADAMS's row has
// its street as stored, an empty phone and no mark.
const std::string kWeekTwo =
    "PlayerName,StreetAdd,HomePhone,Marked\r\n"
    "\"SMITH, JOE\",,555-0199,\r\n"
    "ADAMS,2 Oak,,\r\n"
    "NEWMAN,9 Ash,555-0300,\r\n";

// The same sheet is run under each choice. Refuse returns 1, names each stored player with its
// sheet line (2 for SMITH, 3 for ADAMS) and stores nothing, not even NEWMAN. Skip only appends
// NEWMAN. Update also changes SMITH's phone and reports it on err, while ADAMS, whose empty cells
// change nothing, counts as left as it was.
TEST(ReimportTest, TheSecondWeeksSheetAsEachChoiceTakesIt) {
  const ExchangeFormat players = PlayerExchangeFormat();
  const std::string newman = Player("NEWMAN", "9 Ash", "555-0300");
  struct Case {
    ExistingRecords existing;
    int status;
    std::string out;
    std::string err;
    std::string stored;
  } cases[] = {
      {ExistingRecords::Refuse, 1, "",
       "week2.csv:2: PlayerName: SMITH, JOE is already in ClubdexM.Dat\n"
       "week2.csv:3: PlayerName: ADAMS is already in ClubdexM.Dat\n",
       kWeekOne},
      {ExistingRecords::Skip, 0, "Imported 1 player; 2 already on the roster left as they were\n", "",
       kWeekOne + newman},
      {ExistingRecords::Update, 0, "Imported 1 player; 2 already on the roster: 1 updated, 1 left as they were\n",
       "SMITH, JOE: HomePhone 555-0101 \u2192 555-0199\n",
       Player("SMITH, JOE", "1 Main", "555-0199") + Player("ADAMS", "2 Oak", "555-0202", '*') + newman},
  };
  for (const Case& c : cases) {
    // Every case starts again from last week's file.
    const Outcome outcome = Import(players, kWeekOne, kWeekTwo, c.existing);
    SCOPED_TRACE(c.out);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.stored, c.stored);
  }
}

// ADAMS keeps its stored '*' though its Marked cell is empty, and BAKER gets no mark from its '*'
// cell. BAKER's empty phone cell keeps 555-0303.
TEST(ReimportTest, AnUpdateKeepsAStoredMarkAndTakesNoneFromTheSheet) {
  const Outcome outcome = Import(PlayerExchangeFormat(), Player("ADAMS", "2 Oak", "555-0202", '*') +
                                                             Player("BAKER", "3 Elm", "555-0303"),
                                 "PlayerName,HomePhone,Marked\r\nADAMS,555-0222,\r\nBAKER,,*\r\n",
                                 ExistingRecords::Update);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.stored, Player("ADAMS", "2 Oak", "555-0222", '*') + Player("BAKER", "3 Elm", "555-0303"));
}

// SMITH's row alone would be a valid update, but NEWMAN's phone cell is too long, so the import
// returns 1 and the file keeps SMITH's old phone too.
TEST(ReimportTest, AnUpdateWithAProblemAnywhereChangesNothing) {
  const Outcome outcome =
      Import(PlayerExchangeFormat(), kWeekOne,
             "PlayerName,HomePhone\r\n\"SMITH, JOE\",555-0199\r\nNEWMAN,this is far too long for a phone\r\n",
             ExistingRecords::Update);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.stored, kWeekOne);
}

// The empty Line1 cell keeps GAME 1 GOOD ARM. The date and Line2 differ, and each is reported on
// err as field, old value, arrow, new value.
TEST(ReimportTest, ACommentRecordsLinesAreReplacedOnlyWhereTheCellHoldsText) {
  const Outcome outcome =
      Import(CommentExchangeFormat(), Comment("ADAMS", "04/11/26", "GAME 1 GOOD ARM", "SLOW START"),
             "PlayerName,Date,Line1,Line2\r\nADAMS,04/18/26,,FAST START\r\n", ExistingRecords::Update);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Imported 0 comment records; 1 already in ClubdexC.Dat: 1 updated\n");
  EXPECT_EQ(outcome.err,
            "ADAMS: Date 04/11/26 \u2192 04/18/26\n"
            "ADAMS: Line2 SLOW START \u2192 FAST START\n");
  EXPECT_EQ(outcome.stored, Comment("ADAMS", "04/18/26", "GAME 1 GOOD ARM", "FAST START"));
}

}  // namespace
}  // namespace clubdex
