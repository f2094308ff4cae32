#include "RowInterpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clubdex {
namespace {

// A name, a note, a date, a phone and a mark: 25 + 10 + 8 + 12 + 1 bytes.
ExchangeFormat SmallFormat() {
  return ExchangeFormat{RecordFileParams{.fileName = "Small.Dat", .dataFileName = "Small.Dat", .recordLength = 56,
                                         .probeForm = ProbeForm::Trimmed, .closeAllBeforeOpen = false},
                        {{"Name", 0, 25, ColumnKind::Name, {"Player Name"}},
                         {"Note", 25, 10, ColumnKind::Text, {}},
                         {"Joined", 35, 8, ColumnKind::Date, {"Date Joined"}},
                         {"Phone", 43, 12, ColumnKind::Phone, {}},
                         {"Marked", 55, 1, ColumnKind::Mark, {}}},
                        "record",
                        "in Small.Dat"};
}

// Rows given straight to the interpreter, as a stream would hand them on:
// a text of the fields of each row separated by |, rows by newlines.
struct Interpreted {
  std::string records;  // "LINE:record without its trailing blanks" each
  std::string problems;
  std::string notes;
};

Interpreted Interpret(const std::vector<std::string>& rows, const CsvOptions& options = {}) {
  const ExchangeFormat format = SmallFormat();
  const ColumnKeys keys(format);
  Interpreted seen;
  std::vector<ExchangeProblem> problems, notes;
  RecordAssembler assembler(format, "in.csv", [&](std::string_view record, int line) {
    seen.records += std::to_string(line) + ":" + std::string(TrimTrailingBlanks(record)) + "\n";
  }, problems);
  ImportNotes importNotes("in.csv", notes);
  RowInterpreter interpreter(format, keys, "in.csv", options, assembler, importNotes, problems);
  CsvRow row;
  for (const std::string& text : rows) {
    ++row.line;
    row.fields.clear();
    for (std::size_t at = 0;;) {
      const std::size_t bar = text.find('|', at);
      row.fields.push_back(text.substr(at, bar == std::string::npos ? bar : bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    interpreter.Row(row);
  }
  interpreter.Finish();
  importNotes.Finish();
  for (const ExchangeProblem& problem : problems) seen.problems += problem.text + "\n";
  for (const ExchangeProblem& note : notes) seen.notes += note.text + "\n";
  return seen;
}

// A record's text as the interpreter's sink shows it: the values in the
// format's order, each padded to its field, the trailing blanks gone.
std::string Stored(int line, const std::vector<std::string>& values) {
  const ExchangeFormat format = SmallFormat();
  std::string record(format.file.recordLength, ' ');
  for (std::size_t i = 0; i < values.size(); ++i) record.replace(format.columns[i].offset, values[i].size(), values[i]);
  return std::to_string(line) + ":" + std::string(TrimTrailingBlanks(record)) + "\n";
}

TEST(RowInterpreterTest, TheHeaderNamesTheColumnsOfEveryRow) {
  const Interpreted seen = Interpret({"note|player name| MARKED ", "short|  jones, al |*", " | | ", "x|Baker|"});
  EXPECT_EQ(seen.problems, "");
  EXPECT_EQ(seen.notes, "");
  EXPECT_EQ(seen.records, Stored(2, {"JONES, AL", "short", "", "", "*"}) + Stored(4, {"BAKER", "x"}));
}

TEST(RowInterpreterTest, HeaderProblemsLeaveEveryRowUnread) {
  const std::string accepted =
      "accepted columns: Name (Player Name), Note, Joined (Date Joined), Phone, Marked\n";
  struct Case {
    std::vector<std::string> rows;
    CsvOptions options;
    std::string problems;
    std::string notes;
  };
  CsvOptions skip;
  skip.skipUnknownColumns = true;
  const std::vector<Case> cases{
      {{"Name|Colour|", "A|red|"}, {},
       "in.csv:1: Colour: unknown column; add --skip-unknown-columns to leave it out\n"
       "in.csv:1: field 3: no column name\nin.csv:1: " + accepted, ""},
      {{"Note|Date Joined|Joined", "a|b|c"}, {},
       "in.csv:1: Joined: column named twice\nin.csv:1: Name: column missing\nin.csv:1: " + accepted, ""},
      {{}, {}, "in.csv:1: Name: no header row\nin.csv:1: " + accepted, ""},
      {{"Colour|Name|Size", "red|A|9"}, skip, "", "in.csv:1: Colour, Size: columns left out\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rows));
    const Interpreted seen = Interpret(c.rows, c.options);
    EXPECT_EQ(seen.problems, c.problems);
    EXPECT_EQ(seen.notes, c.notes);
    EXPECT_EQ(seen.records, c.problems.empty() ? Stored(2, {"A"}) : "");
  }
}

// Each problem of a row is listed, and the row is not stored.
TEST(RowInterpreterTest, RowProblems) {
  struct Case {
    std::string row;
    std::string problems;
  };
  const std::vector<Case> cases{
      {"A|much too long|", "in.csv:2: Note: 13 characters, longer than the field's 10\n"},
      {"A|x|-", "in.csv:2: Marked: neither * nor empty\n"},
      {"A|x|*|more", "in.csv:2: field 4: the line has 4 fields, the header names 3\n"},
      {"A", "in.csv:2: Note: missing: the line has 1 field, the header names 3\n"},
      {"\"A\"|", "in.csv:2: Name: holds a double quote\nin.csv:2: Marked: missing: the line has 2 fields, the "
                  "header names 3\n"},
      {"Å\t|x|", "in.csv:2: Name: holds the control code U+0009\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const Interpreted seen = Interpret({"Name|Note|Marked", c.row});
    EXPECT_EQ(seen.problems, c.problems);
    EXPECT_EQ(seen.records, "");
  }
}

// A value a spreadsheet wrote in another form than the field's, stored in
// the field's form where it can be and noted; else refused as too long,
// with what to write instead.
TEST(RowInterpreterTest, ValuesMadeToFitTheirFields) {
  struct Case {
    std::string row;
    bool dayFirst;
    std::vector<std::string> stored;  // nothing: refused
    std::string told;                 // the note, or the problem
  };
  const std::vector<Case> cases{
      {"A|3/10/2026|", false, {"A", "", "03/10/26"}, "Joined: 3/10/2026 stored as 03/10/26"},
      {"A|3/10/2026|", true, {"A", "", "10/03/26"}, "Joined: 3/10/2026 stored as 10/03/26"},
      {"A| 2026-03-10 |", true, {"A", "", "03/10/26"}, "Joined: 2026-03-10 stored as 03/10/26"},
      {"A|10.3.2026|", false, {"A", "", "03/10/26"}, "Joined: 10.3.2026 stored as 03/10/26"},
      {"A|3/1/26|", false, {"A", "", "3/1/26"}, ""},
      {"A|2026-3-1|", false, {"A", "", "2026-3-1"}, ""},
      {"A|March 10|", false, {"A", "", "March 10"}, ""},
      {"A|2/30/2026|", false, {}, "Joined: 9 characters, longer than the field's 8; write dates as MM/DD/YY"},
      {"A|10 March 2026|", false, {}, "Joined: 13 characters, longer than the field's 8; write dates as MM/DD/YY"},
      {"A|25/12/2026|", false, {}, "Joined: 10 characters, longer than the field's 8; write dates as MM/DD/YY"},
      {"A||(217) 555-0240", false, {"A", "", "", "217-555-0240"}, "Phone: (217) 555-0240 stored as 217-555-0240"},
      {"A||555 0101 ext. 12", false, {"A", "", "", "5550101ext12"}, "Phone: 555 0101 ext. 12 stored as 5550101ext12"},
      {"A||(217) 555-02", false, {"A", "", "", "(217) 555-02"}, ""},
      {"A||+1 (217) 555-0240", false, {}, "Phone: 17 characters, longer than the field's 12"},
      {"A\r\nB||", false, {"A B"}, "Name: 2 lines joined into one: A B"},
      {"A|3/10/\n2026|", false, {}, "Joined: 10 characters, longer than the field's 8; 2 lines joined into one; "
                                   "write dates as MM/DD/YY"},
      {"A||(217)\n555-0240\n", false, {"A", "", "", "217-555-0240"},
       "Phone: 3 lines joined into one: (217) 555-0240\nin.csv:2: Phone: (217) 555-0240 stored as 217-555-0240"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row + (c.dayFirst ? ", day first" : ""));
    CsvOptions options;
    options.dayFirst = c.dayFirst;
    const Interpreted seen = Interpret({"Name|Joined|Phone", c.row}, options);
    const std::string told = c.told.empty() ? "" : "in.csv:2: " + c.told + "\n";
    EXPECT_EQ(seen.records, c.stored.empty() ? "" : Stored(2, c.stored));
    // A refused row's notes are never shown: the import writes nothing.
    if (!c.stored.empty()) {
      EXPECT_EQ(seen.notes, told);
    }
    EXPECT_EQ(seen.problems, c.stored.empty() ? told : "");
  }
}

// A sheet gives every player the same date: each value is listed once for
// its column, where it first comes.
TEST(RowInterpreterTest, EachDateIsListedOnceForItsColumn) {
  const Interpreted seen = Interpret({"Name|Joined", "A|3/10/2026", "B|3/10/2026", "C|2026-03-10", "D|3/10/2026"});
  EXPECT_EQ(seen.problems, "");
  EXPECT_EQ(seen.notes,
            "in.csv:2: Joined: 3/10/2026 stored as 03/10/26\nin.csv:4: Joined: 2026-03-10 stored as 03/10/26\n");
  EXPECT_EQ(seen.records, Stored(2, {"A", "", "03/10/26"}) + Stored(3, {"B", "", "03/10/26"}) +
                              Stored(4, {"C", "", "03/10/26"}) + Stored(5, {"D", "", "03/10/26"}));
}

// A ? in a name from a file that was saved in a code of one byte a letter
// is worth a look: the record is stored, and the name listed.
TEST(RowInterpreterTest, AQuestionMarkInANameOfAnEncodedFileIsListed) {
  struct Case {
    const char* encoding;
    std::string name;
    std::string notes;
  };
  const std::vector<Case> cases{
      {"WINDOWS-1252", "Y?LMAZ, DENIZ",
       "in.csv:2: Name: Y?LMAZ, DENIZ: a ? often stands for a letter the spreadsheet could not save\n"},
      {"WINDOWS-1252", "YILMAZ, DENIZ", ""},
      {"", "Y?LMAZ, DENIZ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ", encoding " + c.encoding);
    CsvOptions options;
    options.encoding = c.encoding;
    const Interpreted seen = Interpret({"Name|Note", c.name + "|Why?"}, options);
    EXPECT_EQ(seen.problems, "");
    EXPECT_EQ(seen.notes, c.notes);
    EXPECT_EQ(seen.records, Stored(2, {c.name, "Why?"}));
  }
}

// A fault the stream found in a row names the column of its field.
TEST(RowInterpreterTest, FaultsNameTheirColumn) {
  const ExchangeFormat format = SmallFormat();
  const ColumnKeys keys(format);
  std::vector<ExchangeProblem> problems, notes;
  RecordAssembler assembler(format, "in.csv", [](std::string_view, int) {}, problems);
  ImportNotes importNotes("in.csv", notes);
  RowInterpreter interpreter(format, keys, "in.csv", {}, assembler, importNotes, problems);
  interpreter.Row({1, {"Name", "Note"}});
  interpreter.Fault({2, 1, "a double quote that does not open or close the field"});
  interpreter.Fault({3, 2, "a quoted field that is not closed before the end of the file"});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].text, "in.csv:2: Note: a double quote that does not open or close the field");
  EXPECT_EQ(problems[1].text, "in.csv:3: field 3: a quoted field that is not closed before the end of the file");
}

}  // namespace
}  // namespace clubdex
