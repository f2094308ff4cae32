/*
 * Tests the command-line exchange between the data files and CSV text: export, import with its
 * options, the restore of DELETED.DTA, and the CSV reader itself. Each command runs against
 * temporary directories, with its status and what it writes to out and err captured in an Outcome;
 * status 0 is success, 1 is a refused file and 2 a usage error. Expected records are built with
 * the record helpers, so the data files are compared byte for byte. When any line has a problem,
 * each problem is listed as label:line: column: text, and the data file is neither created nor
 * changed. RestoreTest purges marked records through the roster fixture before restoring them.
 */
#include "ExchangeCommands.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandSignals.h"
#include "CommentExchange.h"
#include "CommentRecord.h"
#include "CountedText.h"
#include "PlayerExchange.h"
#include "RosterFixture.h"
#include "RosterPurge.h"

namespace clubdex {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The export's header row: the twelve column names in field order, Marked last, ending in CR LF.
constexpr const char* kHeader =
    "PlayerName,StreetAdd,CityStateZip,HomePhone,PlayerAgeHgtWgt,EmergencyName,EmergencyPhone,"
    "PositionsCanPlay,DateSignedUp,PassedPhysicalDate,PhysicalRestrictions,Marked\r\n";

// Fields are filled in PlayerField order, as many as texts are given; the rest stay blank, and the
// mark is stored last.
std::string Player(std::initializer_list<const char*> texts, char mark = ' ') {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  int field = 0;
  for (const char* text : texts) StoreField(record, PlayerField(field++), text);
  SetDeleteMark(record, mark);
  return std::string(record.begin(), record.end());
}

// The record is blank-filled first, so lines not given stay blank; lines are numbered from 1.
std::string Comment(const char* name, const char* date, std::initializer_list<const char*> lines) {
  CommentBuffer record;
  record.fill(' ');
  StoreField(record, kPlayerNameField, name);
  StoreField(record, kCommentDateField, date);
  int line = 1;
  for (const char* text : lines) StoreField(record, CommentLineField(line++), text);
  return std::string(record.begin(), record.end());
}

// Text as UTF-16 with its byte order mark, as an office program saves
// "Unicode text".
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // Each UTF-16 code unit becomes two bytes after the byte order mark, high byte first for
  // big-endian; 'A' (0x41) is written as 41 00 in little-endian.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// What a header problem lists after it.
constexpr const char* kAcceptedPlayerColumns =
    ":1: accepted columns: PlayerName (Player Name), StreetAdd (Street Address), CityStateZip (City, State, and "
    "Zip code), HomePhone (Home Phone), PlayerAgeHgtWgt (Player's Age, Height, and Weight), EmergencyName (Name "
    "to  Call in emergency), EmergencyPhone (EmergencyPhone Number), PositionsCanPlay (Positions Player Can Play), "
    "DateSignedUp (Date Joined Team), PassedPhysicalDate (Date Passed Physical Exam), PhysicalRestrictions "
    "(Restrictions on Physical Activity), Marked\n";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// dir holds the CSV files and the data files some tests start from. empty has no data file, so an
// import into it creates one, and a refused import must leave it with none.
class ExchangeTest : public ::testing::Test {
 protected:
  // Any command with the shared signature (ExportCsv, ImportCsv, RestoreDeleted) runs here with
  // the system's file I/O and captured streams.
  template <typename Command>
  Outcome Run(Command command, const ExchangeFormat& format, const std::filesystem::path& directory,
              const std::filesystem::path& file) {
    std::ostringstream out, err;
    int status = command(format, directory, file.string(), out, err, FileIo::System());
    return {status, out.str(), err.str()};
  }
  // The CSV always goes to dir/in.csv, so Label() is the name every expected problem starts with.
  Outcome Import(const std::string& csv, const std::filesystem::path& directory) {
    WriteFileBytes(dir / "in.csv", csv);
    return Run(ImportCsv, players, directory, dir / "in.csv");
  }
  Outcome ImportWith(const std::string& csv, const CsvOptions& options, const std::filesystem::path& directory) {
    WriteFileBytes(dir / "in.csv", csv);
    std::ostringstream out, err;
    int status = ImportCsvWith(players, directory, (dir / "in.csv").string(), options, out, err);
    return {status, out.str(), err.str()};
  }
  std::string Label() const { return (dir / "in.csv").string(); }

  TempDir dir;
  TempDir empty;
  const ExchangeFormat players = PlayerExchangeFormat();
  const ExchangeFormat comments = CommentExchangeFormat();
};

// Export, then import into an empty directory, must give back the very same bytes, marks and code
// page letters included.
TEST_F(ExchangeTest, PlayersRoundTripByteForByte) {
  // In name order, as a purge leaves the file; code 144 is É, 154 Ü.
  const std::string file =
      Player({"ALVAREZ, JOS\x90", "14 Birch Lane", "Springfield, IL 62704", "217-555-0148", "11 4ft9 78lb",
              "Rosa Alvarez", "217-555-0190", "Pitcher, 1st base", "03/02/26", "02/20/26", "None"}) +
      Player({"BROWN"}, '*') +
      Player({"M\x9A" "LLER", "", "", "", "", "", "", "", "", "", "Asthma; no sprints"});
  WriteFileBytes(dir / "ClubdexM.Dat", file);
  Outcome exported = Run(ExportCsv, players, dir.Path(), dir / "out.csv");
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Only fields holding a comma are quoted, blank fields are empty, the code page letters come out
  // as UTF-8 letters, and the mark fills the last column.
  EXPECT_EQ(ReadFileBytes(dir / "out.csv"),
            std::string(kHeader) +
                "\"ALVAREZ, JOSÉ\"," "14 Birch Lane,\"Springfield, IL 62704\",217-555-0148,11 4ft9 78lb,"
                "Rosa Alvarez,217-555-0190,\"Pitcher, 1st base\",03/02/26,02/20/26,None,\r\n"
                "BROWN,,,,,,,,,,,*\r\n"
                "MÜLLER,,,,,,,,,,Asthma; no sprints,\r\n");
  Outcome imported = Run(ImportCsv, players, empty.Path(), dir / "out.csv");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 3 players\n");
  EXPECT_EQ(ReadFileBytes(empty / "ClubdexM.Dat"), file);
}

TEST_F(ExchangeTest, CommentsRoundTripByteForByte) {
  // The second comment uses only its thirteenth line, the last the header names; "25 Decemb" fills
  // the date's 9 characters.
  const std::string file = Comment("ADAMS", "12/01/26", {"Fast, steady", "", "Caf\x82 after games"}) +
                           Comment("\x8E" "SA", "25 Decemb", {"", "", "", "", "", "", "", "", "", "", "", "", "End"}) +
                           Comment("ZED", "", {});
  WriteFileBytes(dir / "ClubdexC.Dat", file);
  Outcome exported = Run(ExportCsv, comments, dir.Path(), dir / "out.csv");
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::string csv = ReadFileBytes(dir / "out.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "PlayerName,Date,Line1,Line2,Line3,Line4,Line5,Line6,Line7,Line8,Line9,Line10,Line11,Line12,Line13");
  EXPECT_NE(csv.find("ADAMS,12/01/26,\"Fast, steady\",,Café after games,,"), std::string::npos) << csv;
  Outcome imported = Run(ImportCsv, comments, empty.Path(), dir / "out.csv");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 3 comment records\n");
  // Name order: ADAMS, then Ä (code 142) among the A's, then ZED.
  EXPECT_EQ(ReadFileBytes(empty / "ClubdexC.Dat"), file);
}

// An export for office programs starts with the UTF-8 byte order mark and
// is otherwise the same; the import reads it back to the same data file.
TEST_F(ExchangeTest, AnExportWithAByteOrderMarkImportsBackByteForByte) {
  struct Case {
    const ExchangeFormat& format;
    std::string file;
  };
  // Each format is exported twice, with and without the mark, from its own directory, so the two
  // files can be compared and then imported into a directory of their own.
  const Case cases[] = {
      {players, Player({"\x8E" "LVAREZ, JOS\x90", "14 Birch Lane", "Springfield, IL", "217-555-0148"}) +
                    Player({"M\x9A" "LLER"}, '*')},
      {comments, Comment("ADAMS", "12/01/26", {"Caf\x82 after games"}) + Comment("ZED", "", {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.file.fileName);
    TempDir from, to;
    WriteFileBytes(from / c.format.file.fileName, c.file);
    std::ostringstream out, err;
    ASSERT_EQ(ExportCsvWith(c.format, from.Path(), (dir / "bom.csv").string(), {.byteOrderMark = true}, out, err), 0)
        << err.str();
    ASSERT_EQ(ExportCsv(c.format, from.Path(), (dir / "plain.csv").string(), out, err), 0) << err.str();
    EXPECT_EQ(ReadFileBytes(dir / "bom.csv"), "\xEF\xBB\xBF" + ReadFileBytes(dir / "plain.csv"));
    // Importing the marked file must add no note to err, so the mark is taken as part of the
    // encoding and not as text.
    ASSERT_EQ(ImportCsv(c.format, to.Path(), (dir / "bom.csv").string(), out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(ReadFileBytes(to / c.format.file.fileName), c.file);
  }
}

// The same lines with each kind of line end: CR alone is how older Mac
// programs save.
TEST_F(ExchangeTest, EveryBadLineIsListedAndNothingIsWritten) {
  const std::string before = Player({"ADAMS"});
  WriteFileBytes(dir / "ClubdexM.Dat", before);
  const std::vector<std::string> lines = {
      "PlayerName,HomePhone,Marked",
      "JONES,555-0101,",
      "SMITH,555-0101-0102-03,",            // 16 characters in a field of 12
      "KOWALSKI,,",
      "\"Say \"\"Hi\"\"\",,",                // a double quote
      "Ńowak,,x",                            // no code page 437 character; a bad mark
      "ADAMS,,",                             // already in the file
      "jones,,",                             // twice in the file, upper-cased
  };
  // The expected line numbers are the same for CR LF, LF and CR alone, so each kind of line end
  // counts as one line.
  for (std::string lineEnd : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(lineEnd));
    std::string csv;
    for (const std::string& line : lines) csv += line + lineEnd;
    Outcome outcome = Import(csv, dir.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    const std::string label = Label();
    EXPECT_EQ(outcome.err,
              label + ":3: HomePhone: 16 characters, longer than the field's 12\n" +
              label + ":5: PlayerName: holds a double quote\n" +
              label + ":6: PlayerName: Ń (U+0143) has no code page 437 character; add --transliterate to store "
                      "the nearest letter\n" +
              label + ":6: Marked: neither * nor empty\n" +
              label + ":7: PlayerName: ADAMS is already in ClubdexM.Dat\n" +
              label + ":8: PlayerName: JONES is also on line 2\n");
    EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"), before);
  }
}

TEST_F(ExchangeTest, ValueProblems) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // The two 13-letter halves of a quoted value with a line break inside it are joined with one
  // blank: 13 + 1 + 13 = 27, past the 25 of the name field. The same count comes from CR LF and
  // from CR alone.
  const Case cases[] = {
      {"\"A\tB\",", "PlayerName: holds the control code U+0009"},
      {"\"ABCDEFGHIJKLM\r\nNOPQRSTUVWXYZ\",", "PlayerName: 27 characters, longer than the field's 25; 2 lines joined into one"},
      {"\"ABCDEFGHIJKLM\rNOPQRSTUVWXYZ\",", "PlayerName: 27 characters, longer than the field's 25; 2 lines joined into one"},
      {"   ,*", "PlayerName: no name"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ,", "PlayerName: 26 characters, longer than the field's 25"},
      {"A,,B", "field 3: the line has 3 fields, the header names 2"},
      {"A", "Marked: missing: the line has 1 field, the header names 2"},
      {"O\"NEIL,", "PlayerName: a double quote that does not open or close the field"},
      {"\"OPEN,", "PlayerName: a quoted field that is not closed before the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Outcome outcome = Import(std::string("PlayerName,Marked\r\n") + c.line + "\r\n", empty.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, Label() + ":2: " + c.problem + "\n");
    EXPECT_FALSE(std::filesystem::exists(empty / "ClubdexM.Dat"));
  }
}

// Any header problem ends the import before the lines are read, and every report closes with the
// list of accepted columns.
TEST_F(ExchangeTest, HeaderProblemsStopBeforeTheLines) {
  struct Case {
    std::string csv;
    const char* problems;
  };
  // Matching ignores case, blanks and punctuation, and takes the form's labels too, so player_name
  // and Player Name are both PlayerName named a second time.
  const Case cases[] = {
      {"PlayerName,Nickname,HomePhone\r\nJONES,1,2\r\n",
       ":1: Nickname: unknown column; add --skip-unknown-columns to leave it out\n"},
      {"HomePhone\r\n555-0101\r\n", ":1: PlayerName: column missing\n"},
      {"PlayerName,player_name\r\nJONES,JONES\r\n", ":1: player_name: column named twice\n"},
      {"PlayerName,Player Name\r\nJONES,JONES\r\n", ":1: Player Name: column named twice\n"},
      {"PlayerName,\r\nJONES,\r\n", ":1: field 2: no column name\n"},
      {"\r\n", ":1: PlayerName: no header row\n"},
      {"Nickname;Jersey #\r\nJO;7\r\n", ":1: the header names no known column with , ; or tab as separator\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.csv));
    Outcome outcome = Import(c.csv, empty.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, Label() + c.problems + Label() + kAcceptedPlayerColumns);
    EXPECT_FALSE(std::filesystem::exists(empty / "ClubdexM.Dat"));
  }
}

// As a spreadsheet saves it: a byte order mark, every field quoted, columns
// in its own order and case, blanks round values, an empty row of commas
// and an empty last line.
TEST_F(ExchangeTest, SpreadsheetStyleCsvImports) {
  // Column order and case come from the header, so homephone fills the fourth field. "  Jones, Al
  // " is trimmed and upper-cased, and the row of commas and the empty last line are skipped,
  // giving 2 players.
  const std::string csv =
      "\xEF\xBB\xBF\"homephone\",\"PLAYERNAME\",\"Marked\"\r\n"
      "\"555-0101\",\"  Jones, Al \",\"*\"\r\n"
      "\"\",\"Baker\",\"\"\r\n"
      ",,\r\n"
      "\r\n";
  Outcome outcome = Import(csv, empty.Path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Imported 2 players\n");
  EXPECT_EQ(ReadFileBytes(empty / "ClubdexM.Dat"),
            Player({"JONES, AL", "", "", "555-0101"}, '*') + Player({"BAKER"}));
}

// A new team folder, before its program first ran: the export is the
// header alone, and no data file is made for it.
TEST_F(ExchangeTest, ExportWithoutADataFileIsTheHeaderAlone) {
  // is_empty shows that an export did not create a data file in the directory it read.
  struct Case {
    const ExchangeFormat& format;
    std::string header;
  };
  const Case cases[] = {
      {players, kHeader},
      {comments, "PlayerName,Date,Line1,Line2,Line3,Line4,Line5,Line6,Line7,Line8,Line9,Line10,Line11,Line12,"
                 "Line13\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.file.fileName);
    Outcome outcome = Run(ExportCsv, c.format, empty.Path(), dir / "out.csv");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(ReadFileBytes(dir / "out.csv"), c.header);
    EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
  }
}

TEST_F(ExchangeTest, CommandsRefuseWhileAProgramHoldsTheFile) {
  const std::string before = Player({"ADAMS"});
  WriteFileBytes(dir / "ClubdexM.Dat", before);
  WriteFileBytes(dir / "in.csv", "PlayerName\r\nBAKER\r\n");
  // Lock here stands for a running program that holds the file; every command must refuse with
  // status 1 and touch neither the data file nor in.csv.
  KeyedRecordFile screens(dir.Path(), players.file);
  ASSERT_TRUE(screens.Lock());
  for (auto command : {ExportCsv, ImportCsv, RestoreDeleted}) {
    Outcome outcome = Run(command, players, dir.Path(), dir / "in.csv");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "ClubdexM.Dat is in use by another program\n");
  }
  EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"), before);
  EXPECT_EQ(ReadFileBytes(dir / "in.csv"), "PlayerName\r\nBAKER\r\n");
}

TEST_F(ExchangeTest, CommandsRefuseADataFileThatIsNotARegularFile) {
  // A directory where the data file belongs: the refusal carries the system's error text, and
  // nothing is written inside it.
  std::filesystem::create_directory(dir / "ClubdexM.Dat");
  WriteFileBytes(dir / "in.csv", "PlayerName\r\nBAKER\r\n");
  for (auto command : {ExportCsv, ImportCsv}) {
    Outcome outcome = Run(command, players, dir.Path(), dir / "in.csv");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "ClubdexM.Dat is not a regular file and cannot be used: Is a directory\n");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "ClubdexM.Dat"));
  EXPECT_EQ(ReadFileBytes(dir / "in.csv"), "PlayerName\r\nBAKER\r\n");
}

TEST_F(ExchangeTest, ImportStopsAtTheRecordLimitBeforeWriting) {
  std::string file;
  for (int i = 0; i < kMaxRecords - 1; ++i) file += Player({("P" + std::to_string(i)).c_str()});
  WriteFileBytes(dir / "ClubdexM.Dat", file);
  Outcome outcome = Import("PlayerName\r\nNEW ONE\r\nNEW TWO\r\n", dir.Path());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, Label() + ":3: PlayerName: no room: ClubdexM.Dat holds 32766 of at most 32767 "
                                   "records, and this is number 32768\n");
  EXPECT_EQ(std::filesystem::file_size(dir / "ClubdexM.Dat"), file.size());
}

// The roster file holds at most 32,767 players: an import that brings it to
// exactly that many is taken, and one with a player more is refused at that
// player's line before anything is written.
TEST_F(ExchangeTest, ImportThatFillsTheFileExactlyIsTakenAndOneMoreIsNot) {
  struct Case {
    int inFile;
    int imported;
  };
  const Case cases[] = {
      {kMaxRecords - 1, 1},
      {kMaxRecords, 1},
      {0, kMaxRecords},
      {0, kMaxRecords + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inFile) + " in the file, " + std::to_string(c.imported) + " imported");
    TempDir data;
    std::string file;
    for (int i = 0; i < c.inFile; ++i) file += Player({("P" + std::to_string(i)).c_str()});
    WriteFileBytes(data / "ClubdexM.Dat", file);
    std::string csv = "PlayerName\r\n";
    for (int i = 0; i < c.imported; ++i) csv += "NEW " + std::to_string(i) + "\r\n";
    Outcome outcome = Import(csv, data.Path());
    const int room = kMaxRecords - c.inFile;
    if (c.imported <= room) {
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      // One player is counted in the singular, "1 player".
      EXPECT_EQ(outcome.out, "Imported " + std::to_string(c.imported) + (c.imported == 1 ? " player\n" : " players\n"));
      const std::string after = ReadFileBytes(data / "ClubdexM.Dat");
      // The file grows by exactly the imported records, keeps the old ones in front, and ends with
      // the last imported name.
      EXPECT_EQ(after.size(), std::size_t(c.inFile + c.imported) * players.file.recordLength);
      EXPECT_EQ(after.substr(0, file.size()), file);
      EXPECT_EQ(after.substr(after.size() - players.file.recordLength),
                Player({("NEW " + std::to_string(c.imported - 1)).c_str()}));
    } else {
      const int line = 1 + room + 1;  // the header, then the players that fit
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, Label() + ":" + std::to_string(line) +
                                 ": PlayerName: no room: ClubdexM.Dat holds " + std::to_string(c.inFile) +
                                 " of at most " + std::to_string(kMaxRecords) +
                                 " records, and this is number " + std::to_string(kMaxRecords + 1) + "\n");
      EXPECT_EQ(ReadFileBytes(data / "ClubdexM.Dat"), file);
    }
  }
}

class RestoreTest : public testing::RosterFixture {
 protected:
  // Opens the roster through the fixture, queues the keys the purge reads, and purges the marked
  // records into DELETED.DTA.
  void Purge() {
    Open();
    terminal.TypeKeys("\r");
    terminal.TypeKeys("x");
    PurgeMarkedRecords(*state);
    state.reset();  // closes the file and gives up the lock, as the farewell does
  }
  Outcome Restore() {
    std::ostringstream out, err;
    int status = RestoreDeleted(PlayerExchangeFormat(), dir.Path(), (dir / "DELETED.DTA").string(), out, err);
    return {status, out.str(), err.str()};
  }
};

TEST_F(RestoreTest, PurgedPlayersComeBackOnceByteForByte) {
  const std::string adams = Player({"ADAMS", "  2 Elm St", "", "555-0101"});
  const std::string brown = Player({"BROWN", "", "", "", "", "", "", "", "03/01/91", "", "Knee"});
  // replace(210, 1, "*") sets the mark, the last byte of each 211-byte record, on copies, so adams
  // and brown keep their unmarked bytes for comparison after the restore.
  WritePlayers(Player({"SMITH"}) + std::string(adams).replace(210, 1, "*") + std::string(brown).replace(210, 1, "*"));
  Purge();
  ASSERT_EQ(DataFile(), Player({"SMITH"}));
  Outcome first = Restore();
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "Restored 2 players\n");
  // Restored records are appended in the order of DELETED.DTA with their mark cleared; a second
  // restore clashes on every name and leaves the file as it was.
  EXPECT_EQ(DataFile(), Player({"SMITH"}) + adams + brown);
  Outcome second = Restore();
  EXPECT_EQ(second.status, 1);
  const std::string label = (dir / "DELETED.DTA").string();
  EXPECT_EQ(second.err, label + ":1: PlayerName: ADAMS is already in ClubdexM.Dat\n" + label +
                            ":2: PlayerName: BROWN is already in ClubdexM.Dat\n");
  EXPECT_EQ(DataFile(), Player({"SMITH"}) + adams + brown);
}

// A record from another machine may hold bytes the form never types.
TEST_F(RestoreTest, AQuoteAndALineEndInAFieldSurviveThePurge) {
  const std::string odd = Player({"O\"NEIL", "Flat 2\r\nHigh St", "\"Quoted\""});
  WritePlayers(std::string(odd).replace(210, 1, "*"));
  Purge();
  // The purge quotes every field, doubles each quote and keeps the CR LF inside its quotes. The
  // restore takes back a quote and a line end that an import refuses.
  EXPECT_EQ(ReadFileBytes(dir / "DELETED.DTA"),
            "\"O\"\"NEIL\",\"Flat 2\r\nHigh St\",\"\"\"Quoted\"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
  ASSERT_EQ(DataFile(), "");
  Outcome outcome = Restore();
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(DataFile(), odd);
}

TEST_F(RestoreTest, ALineOfAnotherShapeIsRefusedWithItsLine) {
  WriteFileBytes(dir / "DELETED.DTA",
                 "\"ADAMS\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n"
                 "\"BROWN\",\"*\"\r\n");
  Outcome outcome = Restore();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, (dir / "DELETED.DTA").string() + ":2: PlayerName: 2 fields where a purged record has 12\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "ClubdexM.Dat"));
}

// A hand-edited DELETED.DTA may hold a name as the form never stores it:
// restored under the form's rule, it can be looked up and stays unique.
TEST_F(RestoreTest, NamesComeBackUnderTheFormsRule) {
  // Lower case, leading blanks and the lower-case code page letters are all stored in the form's
  // capitals, so FindByName finds them and a later restore of another spelling clashes.
  WriteFileBytes(dir / "DELETED.DTA",
                 "\"smith, jane\",\"1 Elm\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n"
                 "\"  JONES\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n"
                 "\"N\xA3\xA5" "EZ, SOF\xA1" "A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
  Outcome outcome = Restore();
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(DataFile(), Player({"SMITH, JANE", "1 Elm"}) + Player({"JONES"}) + Player({"NU\xA5" "EZ, SOFIA"}));
  RosterState& opened = Open();
  EXPECT_TRUE(opened.records.FindByName("SMITH, JANE", opened.playerBuffer));
  EXPECT_TRUE(opened.records.FindByName("JONES", opened.playerBuffer));
  state.reset();
  WriteFileBytes(dir / "DELETED.DTA", "\"Smith, Jane\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
  Outcome again = Restore();
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, (dir / "DELETED.DTA").string() + ":1: PlayerName: SMITH, JANE is already in ClubdexM.Dat\n");
}

// A signal during an export removes its temporary file and still ends the
// process by that signal.
TEST(CommandSignalsTest, ATerminationSignalRemovesTheTemporaryFile) {
  // Each signal runs in its own child, since the handler ends the process by that signal. _exit(0)
  // is reached only if raise returns, and that exit would fail the WIFSIGNALED check.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    const std::filesystem::path temporary = dir / "out.csv.abc123";
    pid_t child = ::fork();
    if (child == 0) {
      // The signal handling lives as long as signals, and the file is registered after it is
      // written, as an export would do with its temporary file.
      CommandSignals signals;
      WriteFileBytes(temporary, "half an export");
      CommandSignals::RemoveOnSignal(temporary);
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
}

// A name stored before the code page's capitals were used (MüLLER, NúÑEZ)
// and the same name imported now (MÜLLER, NUÑEZ) are one player; the
// refusal shows the name as text.
TEST_F(ExchangeTest, AccentedNamesClashWhicheverCaseTheyWereStoredIn) {
  const std::string before = Player({"M\x81LLER, JONAS"}) + Player({"N\xA3\xA5" "EZ, SOF\xA1" "A"});
  WriteFileBytes(dir / "ClubdexM.Dat", before);
  Outcome outcome = Import(
      "PlayerName\r\n\"Müller, Jonas\"\r\n\"Ångström, Bo\"\r\n\"ÅNGSTRÖM, BO\"\r\n\"Núñez, Sofía\"\r\n", dir.Path());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, Label() + ":2: PlayerName: MÜLLER, JONAS is already in ClubdexM.Dat\n" + Label() +
                             ":4: PlayerName: ÅNGSTRÖM, BO is also on line 3\n" + Label() +
                             ":5: PlayerName: NUÑEZ, SOFIA is already in ClubdexM.Dat\n");
  EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"), before);
}

// The import stores a name in capitals as the form does, a letter without a
// capital in the code page as its plain capital.
TEST_F(ExchangeTest, NamesAreStoredInCapitalsAsTheFormStoresThem) {
  // Only PlayerName is upper-cased: EmergencyName keeps "Sofía" as it was typed, while an á with
  // no capital in the code page is stored as A.
  Outcome outcome = Import("PlayerName,EmergencyName\r\n\"núñez, sofía\",Sofía\r\nFernández,\r\n\"Ibáñez, Zoë\",\r\n",
                           dir.Path());
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"),
            Player({"NU\xA5" "EZ, SOFIA", "", "", "", "", "Sof\xA1" "a"}) + Player({"FERNANDEZ"}) +
                Player({"IBA\xA5" "EZ, ZOE"}));
}

// A header matches its column ignoring case, blanks and punctuation, and
// the record display's labels are taken for the roster's columns.
TEST_F(ExchangeTest, HeadersAsPeopleWriteThem) {
  // Four spellings of the same two columns, with blanks, case, underscores, hyphens, quotes and a
  // colon, must all fill PlayerName and HomePhone.
  const char* headers[] = {"Player Name,Home Phone", "player_name,home-phone", "PLAYERNAME,HOMEPHONE",
                           "\" Player  Name \",\"Home Phone:\""};
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    TempDir data;
    Outcome outcome = Import(std::string(header) + "\r\nJONES,555-0101\r\n", data.Path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(ReadFileBytes(data / "ClubdexM.Dat"), Player({"JONES", "", "", "555-0101"}));
  }
}

// Files as office programs save them, first as they are and then with the
// option the refusal names.
TEST_F(ExchangeTest, OfficeProgramFiles) {
  struct Case {
    const char* name;
    std::string csv;
    CsvOptions options;
    int status;
    std::string err;     // each line after the file's name
    std::string stored;  // the data file afterwards; none when empty
  };
  // Each options value changes one thing, so every case shows what that one option does with the
  // same file.
  CsvOptions skip, windows, transliterate, semicolon, unknownEncoding;
  skip.skipUnknownColumns = true;
  windows.encoding = "WINDOWS-1252";
  transliterate.transliterate = true;
  semicolon.separator = ';';
  const std::string semicolons = "PlayerName;HomePhone;Email;Jersey #\r\nJONES;555-0101;jo@example.org;7\r\n";
  const std::string windows1252 = "PlayerName,StreetAdd\r\nM\xFCller,Caf\xE9 Stra\xDF" "e 1\r\n";
  const std::string rzecz = "PlayerName,EmergencyName\r\nKříž,Łucja Węgrzyn\r\n";
  // UTF-8 with a byte order mark and the form's labels is taken as it is. Semicolons are found
  // from the header. With a separator named but commas in the header, the whole header is one
  // unknown column. Windows-1252 and letters beyond the code page need their option, UTF-16 with
  // tabs is read without one, and a character with no nearest letter is refused even when
  // transliteration is asked for.
  const Case cases[] = {
      {"UTF-8 with a byte order mark and the form's labels",
       "\xEF\xBB\xBFPlayer Name,Street Address,\"City, State, and Zip code\",Home Phone,\"Player's Age, Height, and "
       "Weight\",Name to  Call in emergency,EmergencyPhone Number,Positions Player Can Play,Date Joined Team,Date "
       "Passed Physical Exam,Restrictions on Physical Activity\r\n"
       "\"Müller, Jonas\",2 Elm St,\"Springfield, IL\",555-0101,12 5ft 90lb,Eva Müller,555-0102,Catcher,03/01/26,"
       "02/15/26,None\r\n",
       {}, 0, "",
       Player({"M\x9ALLER, JONAS", "2 Elm St", "Springfield, IL", "555-0101", "12 5ft 90lb", "Eva M\x81ller",
               "555-0102", "Catcher", "03/01/26", "02/15/26", "None"})},
      {"semicolons with columns of its own", semicolons, {}, 1,
       ":1: Email: unknown column; add --skip-unknown-columns to leave it out\n"
       "@:1: Jersey #: unknown column; add --skip-unknown-columns to leave it out\n@" +
           std::string(kAcceptedPlayerColumns),
       ""},
      {"semicolons, its own columns left out", semicolons, skip, 0, ":1: Email, Jersey #: columns left out\n",
       Player({"JONES", "", "", "555-0101"})},
      {"semicolons given, commas in the header", "PlayerName,HomePhone\r\nJONES,555\r\n", semicolon, 1,
       ":1: PlayerName,HomePhone: unknown column; add --skip-unknown-columns to leave it out\n"
       "@:1: PlayerName: column missing\n@" + std::string(kAcceptedPlayerColumns),
       ""},
      {"Windows-1252", windows1252, {}, 1,
       " is not UTF-8; if it was saved as Windows-1252, add --encoding WINDOWS-1252\n", ""},
      {"Windows-1252 named", windows1252, windows, 0, "", Player({"M\x9ALLER", "Caf\x82 Stra\xE1" "e 1"})},
      {"UTF-16LE with tabs", Utf16(u"PlayerName\tHomePhone\r\nÖberg\t555-0101\r\n", false), {}, 0, "",
       Player({"\x99" "BERG", "", "", "555-0101"})},
      {"UTF-16BE with tabs", Utf16(u"Player Name\tHome Phone\r\nÖberg\t555-0101\r\n", true), {}, 0, "",
       Player({"\x99" "BERG", "", "", "555-0101"})},
      {"letters beyond the code page", rzecz, {}, 1,
       ":2: PlayerName: ř (U+0159) has no code page 437 character; add --transliterate to store the nearest "
       "letter\n@:2: EmergencyName: Ł (U+0141) has no code page 437 character; add --transliterate to store the "
       "nearest letter\n",
       ""},
      {"letters beyond the code page, nearest stored", rzecz, transliterate, 0,
       ":2: PlayerName: Kříž stored as KRIZ\n@:2: EmergencyName: Łucja Węgrzyn stored as Lucja Wegrzyn\n",
       Player({"KRIZ", "", "", "", "", "Lucja Wegrzyn"})},
      {"a letter with no nearest", "PlayerName\r\nA\xE2\x82\xAC\r\n", transliterate, 1,
       ":2: PlayerName: \xE2\x82\xAC (U+20AC) has no code page 437 character\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    Outcome outcome = ImportWith(c.csv, c.options, data.Path());
    EXPECT_EQ(outcome.status, c.status);
    // The first line's label is put in front here, and each @ marks the label of a later line, so
    // the cases stay short.
    std::string err = c.err.empty() ? "" : Label() + c.err;
    for (std::size_t at; (at = err.find('@')) != std::string::npos;) err.replace(at, 1, Label());
    EXPECT_EQ(outcome.err, err);
    // An empty stored value means the import was refused and no data file may exist; otherwise
    // exactly one player was imported.
    if (c.stored.empty()) {
      EXPECT_FALSE(std::filesystem::exists(data / "ClubdexM.Dat"));
    } else {
      EXPECT_EQ(outcome.out, "Imported 1 player\n");
      EXPECT_EQ(ReadFileBytes(data / "ClubdexM.Dat"), c.stored);
    }
  }
}

// Sign-up sheets as office programs save them: a value written in another
// form than its field's, and too long for it, is stored in the field's form
// and listed; one that has no such form is refused with what to write.
TEST_F(ExchangeTest, SignUpSheetsAsOfficeProgramsSaveThem) {
  struct Case {
    const char* name;
    const ExchangeFormat& format;
    std::string csv;
    CsvOptions options;
    std::string err;     // each line after the file's name; @ is the file's name
    std::string stored;  // the data file afterwards; none when empty
  };
  CsvOptions dayFirst, windows;
  dayFirst.dayFirst = true;
  windows.encoding = "WINDOWS-1252";
  // Dates are stored as MM/DD/YY: 3/10/2026 becomes 03/10/26. A comment date of 3/10/2026 is
  // exactly 9 characters and stays as it is, while 12/10/2026, at 10, is converted. (217) 555-0240
  // becomes 217-555-0240, its 12 characters. "555 0101 ext. 12" loses its blanks and dot to fit 12
  // as 5550101ext12. 21 + 1 + 11 = 33 joined characters do not fit 25, and a ? gets a note only in
  // a Windows-1252 save.
  const Case cases[] = {
      {"month first, as a US spreadsheet saves dates", players,
       "PlayerName,DateSignedUp,PassedPhysicalDate\r\n\"Jones, Al\",3/10/2026,2/20/2026\r\nBaker,3/10/2026,12/1/2025\r\n",
       {},
       ":2: DateSignedUp: 3/10/2026 stored as 03/10/26\n@:2: PassedPhysicalDate: 2/20/2026 stored as 02/20/26\n"
       "@:3: PassedPhysicalDate: 12/1/2025 stored as 12/01/25\n",
       Player({"JONES, AL", "", "", "", "", "", "", "", "03/10/26", "02/20/26"}) +
           Player({"BAKER", "", "", "", "", "", "", "", "03/10/26", "12/01/25"})},
      {"year first", players, "Player Name,Date Joined Team\r\nJones,2026-03-10\r\n", {},
       ":2: DateSignedUp: 2026-03-10 stored as 03/10/26\n", Player({"JONES", "", "", "", "", "", "", "", "03/10/26"})},
      {"dots, day first, with semicolons", players, "Player Name;Date Joined Team\r\nJones;10.03.2026\r\n", {},
       ":2: DateSignedUp: 10.03.2026 stored as 03/10/26\n", Player({"JONES", "", "", "", "", "", "", "", "03/10/26"})},
      {"slashes day first, as told", players, "PlayerName,DateSignedUp\r\nJones,10/3/2026\r\n", dayFirst,
       ":2: DateSignedUp: 10/3/2026 stored as 03/10/26\n", Player({"JONES", "", "", "", "", "", "", "", "03/10/26"})},
      {"slashes day first, not told", players, "PlayerName,DateSignedUp\r\nJones,25/12/2026\r\n", {},
       ":2: DateSignedUp: 10 characters, longer than the field's 8; write dates as MM/DD/YY\n", ""},
      {"a comment's date fits its 9 characters as it is", comments,
       "PlayerName,Date,Line1\r\nJones,3/10/2026,Good arm\r\nBaker,12/10/2026,\r\n", {},
       ":3: Date: 12/10/2026 stored as 12/10/26\n",
       Comment("JONES", "3/10/2026", {"Good arm"}) + Comment("BAKER", "12/10/26", {})},
      {"a ten-digit phone in parentheses, and one that loses its blanks", players,
       "Player Name,Home Phone,EmergencyPhone Number\r\nJones,(217) 555-0240,555 0101 ext. 12\r\n", {},
       ":2: HomePhone: (217) 555-0240 stored as 217-555-0240\n@:2: EmergencyPhone: 555 0101 ext. 12 stored as "
       "5550101ext12\n",
       Player({"JONES", "", "", "217-555-0240", "", "", "5550101ext12"})},
      {"a line break in a quoted address, CR LF and LF", players,
       "PlayerName,StreetAdd,CityStateZip,PhysicalRestrictions\r\n"
       "Jones,\"14 Birch Lane\r\nApt 2\",\"Springfield,\nIL 62704\",None\r\n", {},
       ":2: StreetAdd: 2 lines joined into one: 14 Birch Lane Apt 2\n"
       "@:2: CityStateZip: 2 lines joined into one: Springfield, IL 62704\n",
       Player({"JONES", "14 Birch Lane Apt 2", "Springfield, IL 62704", "", "", "", "", "", "", "", "None"})},
      {"lines of a cell that then do not fit", players,
       "PlayerName,StreetAdd\r\nJones,\"1400 North Birch Lane\nApartment 2\"\r\n", {},
       ":2: StreetAdd: 33 characters, longer than the field's 25; 2 lines joined into one\n", ""},
      {"a Windows-1252 save that lost a letter", players,
       "PlayerName,StreetAdd\r\n\"Y?lmaz, Deniz\",Caf\xE9 Stra\xDF" "e 1\r\n", windows,
       ":2: PlayerName: Y?LMAZ, DENIZ: a ? often stands for a letter the spreadsheet could not save\n",
       Player({"Y?LMAZ, DENIZ", "Caf\x82 Stra\xE1" "e 1"})},
      {"a ? in a UTF-8 save is a ?", players, "PlayerName\r\nWho?\r\n", {}, "", Player({"WHO?"})},
      {"a phone that cannot be made to fit", players, "PlayerName,HomePhone\r\nJones,+1 (217) 555-0240\r\n", {},
       ":2: HomePhone: 17 characters, longer than the field's 12\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    WriteFileBytes(dir / "in.csv", c.csv);
    std::ostringstream out, err;
    // ImportCsvWith is called directly because the format differs from case to case; the fixture's
    // Import always uses players.
    const int status = ImportCsvWith(c.format, data.Path(), Label(), c.options, out, err);
    std::string expected = c.err.empty() ? "" : Label() + c.err;
    for (std::size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, Label());
    EXPECT_EQ(err.str(), expected);
    const std::filesystem::path file = data / c.format.file.fileName;
    if (c.stored.empty()) {
      EXPECT_EQ(status, 1);
      EXPECT_FALSE(std::filesystem::exists(file));
      continue;
    }
    EXPECT_EQ(status, 0);
    // The record count comes from the expected file's size over the record length, and Counted
    // words it with the format's noun.
    const std::size_t records = c.stored.size() / c.format.file.recordLength;
    EXPECT_EQ(out.str(), "Imported " + Counted(static_cast<std::int64_t>(records), c.format.recordNoun) + "\n");
    EXPECT_EQ(ReadFileBytes(file), c.stored);
  }
}

TEST_F(ExchangeTest, AnEncodingIconvDoesNotKnowIsAUsageError) {
  CsvOptions options;
  options.encoding = "KLINGON-8";
  Outcome outcome = ImportWith("PlayerName\r\nJONES\r\n", options, empty.Path());
  // Status 2, not 1, tells an unknown encoding apart from problems in the file itself.
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "unknown encoding 'KLINGON-8'\n");
  EXPECT_FALSE(std::filesystem::exists(empty / "ClubdexM.Dat"));
}

// Bytes that are not of the file's encoding refuse the whole file in one
// line, wherever they are, instead of a problem on every line.
TEST_F(ExchangeTest, TextNotOfItsEncodingIsOneLine) {
  struct Case {
    std::string csv;
    CsvOptions options;
    const char* problem;
  };
  CsvOptions utf8;
  utf8.encoding = "UTF-8";
  // A lone lead byte inside quotes, a bad byte after a stray quote (only the encoding is reported,
  // not the quote), and a lead byte cut off at the end of the file all give one line. When UTF-8
  // is named, the hint about Windows-1252 is left out.
  const Case cases[] = {
      {"PlayerName,Marked\r\n\"\xC3\",\r\n", {}, " is not UTF-8; if it was saved as Windows-1252, add --encoding WINDOWS-1252\n"},
      {"PlayerName\r\nJONES\r\nO\"NEIL\r\nM\xFCLLER\r\n", {}, " is not UTF-8; if it was saved as Windows-1252, add --encoding WINDOWS-1252\n"},
      {"PlayerName\r\nJONES\xC3", {}, " is not UTF-8; if it was saved as Windows-1252, add --encoding WINDOWS-1252\n"},
      {"PlayerName\r\nM\xFCLLER\r\n", utf8, " is not UTF-8 text\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.csv));
    Outcome outcome = ImportWith(c.csv, c.options, empty.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, Label() + c.problem);
    EXPECT_FALSE(std::filesystem::exists(empty / "ClubdexM.Dat"));
  }
}

// The reader takes a file in whatever pieces it comes: a character cut
// between two pieces reads as if it were whole.
TEST_F(ExchangeTest, CharactersCutBetweenPiecesReadWhole) {
  struct Case {
    std::string csv;
    CsvOptions options;
  };
  CsvOptions windows;
  windows.encoding = "WINDOWS-1252";
  const Case cases[] = {
      {"\xEF\xBB\xBFPlayer Name;Home Phone\r\nMüller;5\r\n\"Øberg\";€\r\n", {}},
      {Utf16(u"PlayerName\tHomePhone\r\nMüller\t5\r\nŘeřicha\t€\r\n", false), {}},
      {"PlayerName,HomePhone\r\nM\xFCller,5\r\n\x80,\x80\r\n", windows},
      {"Player Name;Street Address;Date Joined Team;Home Phone\r\nMüller;\"14 Birch\r\nApt 2\";3/10/2026;"
       "(217) 555-0240\r\nØberg;\"Elm\rSt\";2026-03-10;5\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.csv));
    // Feeds the CSV piece bytes at a time and writes down each record's line number and trimmed
    // bytes, then the problems, so different piece sizes can be compared as text.
    auto read = [&](std::size_t piece) {
      std::vector<ExchangeProblem> problems, notes;
      std::string seen;
      auto reader = CsvReader(players, "in.csv", [&](std::string_view record, int line) {
        seen += std::to_string(line) + ":" + std::string(TrimTrailingBlanks(record)) + "\n";
      }, problems, c.options, notes);
      for (std::size_t at = 0; at < c.csv.size(); at += piece) reader->Feed(std::string_view(c.csv).substr(at, piece));
      reader->Finish();
      for (const ExchangeProblem& problem : problems) seen += problem.text + "\n";
      return seen;
    };
    const std::string whole = read(c.csv.size());
    EXPECT_NE(whole.find("2:M\x9ALLER"), std::string::npos) << whole;
    // Pieces of 1, 2 and 3 bytes cut multi-byte characters, UTF-16 code units and CR LF pairs at
    // every possible place.
    for (std::size_t piece : {1, 2, 3}) EXPECT_EQ(read(piece), whole) << piece << " bytes at a time";
  }
}

// An editor that opened DELETED.DTA as UTF-8 and saved it changed the
// bytes the purge wrote: such a line is refused, not restored as it is.
TEST_F(RestoreTest, LinesAnEditorChangedAreRefused) {
  const std::string rest = ",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n";
  struct Case {
    std::string line;
    const char* problem;
  };
  const Case cases[] = {
      {"\"M\xEF\xBF\xBDLLER\"" + rest, "PlayerName: holds text an editor changed (EF BF BD)"},
      {"\"MÜLLER\"" + rest, "PlayerName: holds text an editor changed (UTF-8)"},
      {"\"ADAMS\",\"Caf\xC3\xA9\"" + rest.substr(3), "StreetAdd: holds text an editor changed (UTF-8)"},
  };
  const std::string good = "\"M\x9ALLER\"" + rest;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    WriteFileBytes(dir / "DELETED.DTA", good + c.line);
    Outcome outcome = Restore();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, (dir / "DELETED.DTA").string() + ":2: " + c.problem +
                               "; restore from the untouched DELETED.DTA\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "ClubdexM.Dat"));
  }
  // The same good line alone restores, so the refusals above come from the changed line only.
  WriteFileBytes(dir / "DELETED.DTA", good);
  Outcome untouched = Restore();
  ASSERT_EQ(untouched.status, 0) << untouched.err;
  EXPECT_EQ(DataFile(), Player({"M\x9ALLER"}));
}

}  // namespace
}  // namespace clubdex
