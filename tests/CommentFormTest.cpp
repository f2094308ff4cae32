#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CodePageLetters.h"
#include "CommentForm.h"
#include "CommentsFixture.h"
#include "CommentsProgram.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "OpenAndIndex.h"
#include "PrinterPorts.h"
#include "RecordSupport.h"
#include "TestSupport.h"

namespace clubdex::testing {
namespace {

const std::string kEnter(kEnterKey);
const std::string kEsc(kEscKey);
const std::string kUp(kUpKey), kDown(kDownKey), kPgUp(kPgUpKey), kPgDn(kPgDnKey);
const std::string kF1(kF1Key);

// Rows 21 to 23 while the entry's fields are typed: its keys, centred.
const std::vector<std::string> kEntryKeyRows = {
    std::string(5, ' ') + "<\x18> Line above   <\x19> Line below   <PgUp> First line   <PgDn> Last line",
    " <Enter> Next line, or finish on the last one   <Esc> Leave the line as it was",
    std::string(31, ' ') + "<F1> All the keys",
};

// The whole program headless in a temporary folder, from the welcome screen
// through the menu to the form's start screen and into a new entry.
class CommentFormTest : public testing::CommentsProgramTest {
 protected:
  void StartEntry(HeadlessTerminal& run) {
    run.TypeKeys(" ");
    run.TypeKeys("1");
    run.TypeKeys(kEnter);
  }

  // For a case of a table: a folder of its own holding the stored records.
  void StartEntryIn(const TempDir& caseDir, const std::string& stored, HeadlessTerminal& run) {
    testing::WriteFileBytes(caseDir / "ClubdexC.Dat", stored);
    options.dataDirectory = caseDir.Path();
    StartEntry(run);
  }

  static void TypeLine(HeadlessTerminal& run, const std::string& text) {
    run.TypeText(text);
    run.TypeKeys(kEnter);
  }

  // A date, a name, a jump to the last line and the end of the entry.
  void TypeShortEntry(HeadlessTerminal& run, const std::string& name) {
    TypeLine(run, "3/3/91");
    TypeLine(run, name);
    run.TypeKeys(kPgDn);
    run.TypeKeys(kEnter);
  }

  void RunProgram(HeadlessTerminal& run) { RunUntilTheKeysRunOut(run); }

  HeadlessTerminal terminal;
};

TEST_F(CommentFormTest, SavedRecordHoldsTheTypedTextsAndTheSameNameThenOpensIt) {
  StartEntry(terminal);
  TypeLine(terminal, "1/2/91");
  TypeLine(terminal, "smith jones");
  TypeLine(terminal, "Good arm");
  TypeLine(terminal, "Needs work on hitting");
  terminal.TypeKeys(kPgDn);
  TypeLine(terminal, "Captain next year");
  terminal.TypeKeys("y");
  terminal.TypeKeys(kEnter);  // the next entry
  TypeLine(terminal, "");
  TypeLine(terminal, "smith jones");
  RunProgram(terminal);

  EXPECT_EQ(DataFile(),
            Comment("SMITH JONES", "1/2/91",
                    {{1, "Good arm"}, {2, "Needs work on hitting"}, {13, "Captain next year"}}));
  EXPECT_EQ(RowSpan(terminal.Presented(), 7, 5, 12), "Good arm");
  // No refusal: with line 13 written the record has no empty line left.
  EXPECT_EQ(RowSpan(terminal.Presented(), 22, 19, 61), "This record is full - all 13 lines are used");
}

TEST_F(CommentFormTest, EntryScreenLayoutUpToTheConfirmation) {
  StartEntry(terminal);
  TypeLine(terminal, "1/2/91");
  TypeLine(terminal, "smith");
  terminal.TypeKeys(kPgDn);
  terminal.TypeKeys(kEnter);
  RunProgram(terminal);
  const ScreenModel& s = terminal.Presented();
  EXPECT_EQ(RowSpan(s, 2, 20, 60), "    A D D  O R  E D I T  R E C O R D S   ");
  EXPECT_EQ(RowSpan(s, 4, 19, 61), "Editing of text while entering is permitted");
  EXPECT_EQ(RowSpan(s, 5, 1, 41),
            "\xBA"
            "Enter Date:? 1/2/91    Player Name:SMITH");
  // The two blanks before the rule do not leave the frame open.
  EXPECT_EQ(TrimmedRow(s, 6), "\xBA " + std::string(76, '-') + " \xBA");
  EXPECT_EQ(RowSpan(s, 19, 23, 58), ">>> Press ENTER to quit editing <<< ");
  EXPECT_EQ(TrimmedRow(s, 21), "");
  EXPECT_EQ(TrimmedRow(s, 22), "");
  EXPECT_EQ(TrimmedRow(s, 23),
            std::string(15, ' ') + "Is this correct and ready to put into file? (Y/N)");
}

// The entry's keys stand below the frame while its fields are typed: from
// the name on, again once a message is answered, and in an edit from its
// date; the entry's own rows stay where they were.
TEST_F(CommentFormTest, EntryShowsItsKeysBelowTheFrameWhileItsFieldsAreTyped) {
  std::map<int, std::string> full;
  for (int line = 1; line <= 13; ++line) full[line] = "Game " + std::to_string(line);
  struct Case {
    const char* what;
    std::string stored;
    std::vector<std::string> keys;  // from the menu
    int cursorRow;
  };
  const Case cases[] = {
      {"at the name", "", {"1", kEnter, "1/2/91\r"}, 5},
      {"on line 5", "", {"1", kEnter, "1/2/91\r", "smith\r", "a\r", "b\r", "c\r", "d\r"}, 11},
      {"after the full record's message", Comment("SMITH", "1/1/91", full),
       {"1", kEnter, "1/2/91\r", "smith\r", "", "x"}, 19},
      {"in an edit, at its date", Comment("SMITH", "1/1/91", "Fast"), {"2", kEnter, "1\r", "e"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    testing::WriteFileBytes(caseDir / "ClubdexC.Dat", c.stored);
    options.dataDirectory = caseDir.Path();
    HeadlessTerminal run;
    run.TypeKeys(" ");
    for (const std::string& key : c.keys) {
      if (key.empty()) {
        run.AdvanceClock(1);  // the message is read
      } else if (key.size() > 1 && key.front() != '\0') {
        run.TypeText(key);
      } else {
        run.TypeKeys(key);
      }
    }
    RunProgram(run);
    const ScreenModel& s = run.Presented();
    for (int row = 21; row <= 23; ++row) EXPECT_EQ(TrimmedRow(s, row), kEntryKeyRows[row - 21]) << "row " << row;
    EXPECT_EQ(RowSpan(s, 4, 19, 61), "Editing of text while entering is permitted");
    EXPECT_EQ(RowSpan(s, 5, 2, 14), "Enter Date:? ");
    EXPECT_EQ(RowSpan(s, 5, 25, 36), "Player Name:");
    EXPECT_EQ(TrimmedRow(s, 6), "\xBA " + std::string(76, '-') + " \xBA");
    EXPECT_EQ(s.Cursor().row, c.cursorRow);
  }
}

// F1 in a field of the entry lays its keys over the screen until a key, which
// brings the entry back as it was; ? is typed into the line.
TEST_F(CommentFormTest, F1ShowsTheEntrysKeysAndQuestionMarkIsText) {
  const std::vector<std::string> keys = {
      "<Enter> <\x19>    next line (line 13 ends the entry)",
      "<\x18>            line above; an edit goes on to the date, name",
      "<PgUp> <PgDn>  first / last line", "<Esc>          leave the line as it was and go on",
      "<Ins>          insert or overwrite (also Ctrl+V)", "A character typed first replaces the text"};
  auto run = [&](const std::vector<std::string>& more) {
    auto entry = std::make_unique<HeadlessTerminal>();
    StartEntry(*entry);
    TypeLine(*entry, "1/2/91");
    TypeLine(*entry, "smith");
    entry->TypeText("Good arm");
    for (const std::string& key : more) entry->TypeKeys(key);
    RunProgram(*entry);
    return entry;
  };
  const auto before = run({});
  const auto panel = run({kF1});
  EXPECT_EQ(MissingLines(panel->Presented(), keys), std::vector<std::string>{});
  const auto after = run({kF1, "q"});
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(after->Presented().RowText(row), before->Presented().RowText(row)) << "row " << row;
  }
  EXPECT_EQ(after->Presented().Cursor(), before->Presented().Cursor());
  EXPECT_EQ(RowSpan(run({"?"})->Presented(), 7, 5, 13), "Good arm?");
}

TEST_F(CommentFormTest, DateIsReadAsOneItemAndStoredInNineCharacters) {
  struct Case {
    std::vector<std::string> lines;  // typed at the date prompt
    std::string stored;
  };
  const Case cases[] = {
      {{"1/2/91"}, "1/2/91   "},
      {{"\"5, 91\""}, "5, 91    "},
      {{"25 December"}, "25 Decemb"},
      {{"   7/4/91  "}, "7/4/91   "},
      {{""}, "         "},
      {{"5, 91", "7/4/91"}, "7/4/91   "},  // refused, then asked again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    TempDir caseDir;
    options.dataDirectory = caseDir.Path();
    HeadlessTerminal run;
    StartEntry(run);
    for (const std::string& line : c.lines) TypeLine(run, line);
    TypeLine(run, "a");
    run.TypeKeys(kPgDn);
    run.TypeKeys(kEnter);
    run.TypeKeys("y");
    RunProgram(run);
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat").substr(25, 9), c.stored);
  }
}

TEST_F(CommentFormTest, CommaOutsideQuotesAsksForTheDateAgainOnItsRow) {
  StartEntry(terminal);
  TypeLine(terminal, "5, 91");
  RunProgram(terminal);
  const ScreenModel& s = terminal.Presented();
  EXPECT_EQ(s.RowText(5), "\xBA" "Enter Date:? " + std::string(65, ' ') + "\xBA");
  EXPECT_EQ(TrimmedRow(s, 22), std::string(32, ' ') + "Redo from start");
  EXPECT_EQ(s.RowText(6), "\xBA" + std::string(78, ' ') + "\xBA");
  EXPECT_EQ(s.Cursor().row, 5);
  EXPECT_EQ(s.Cursor().column, 15);
}

// Refused dates never move the form down the screen or scroll it: after six
// of them every row but the message row is as it was at the first prompt.
TEST_F(CommentFormTest, SixRefusedDatesLeaveTheScreenInPlace) {
  HeadlessTerminal atFirstPrompt;
  StartEntry(atFirstPrompt);
  RunProgram(atFirstPrompt);
  ASSERT_EQ(RowSpan(atFirstPrompt.Presented(), 5, 2, 14), "Enter Date:? ");

  StartEntry(terminal);
  for (int i = 0; i < 6; ++i) TypeLine(terminal, "a,b");
  TypeLine(terminal, "1/2/91");
  RunProgram(terminal);
  const ScreenModel& last = terminal.Presented();
  for (int row = 1; row <= 20; ++row) {
    SCOPED_TRACE(row);
    if (row == 5 || row == 6) continue;
    EXPECT_EQ(last.RowText(row), atFirstPrompt.Presented().RowText(row));
  }
  EXPECT_EQ(RowSpan(last, 5, 1, 20), "\xBA" "Enter Date:? 1/2/91");
  EXPECT_EQ(TrimmedRow(last, 6), "\xBA " + std::string(76, '-') + " \xBA");
  // The message goes with the accepted answer; the entry's keys take the row.
  EXPECT_EQ(TrimmedRow(last, 22), kEntryKeyRows[1]);
}

// The date takes the nine characters it is stored in: a tenth sounds the
// bell and is not taken, and the name's label keeps a blank before it.
TEST_F(CommentFormTest, DateTakesNineCharactersAndTheLabelStandsApart) {
  StartEntry(terminal);
  TypeLine(terminal, "12/13/2026");
  TypeLine(terminal, "bao");
  RunProgram(terminal);
  const ScreenModel& s = terminal.Presented();
  EXPECT_EQ(RowSpan(s, 5, 1, 39), "\xBA" "Enter Date:? 12/13/202 Player Name:BAO");
  EXPECT_EQ(terminal.BellCount(), 1);
}

// Which field the form edits after a sequence of keys.
TEST_F(CommentFormTest, NavigationBetweenNameAndLines) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int row;
    int column;
    std::string shown = "";  // at the start of the field
  };
  const Case cases[] = {
      {"PgDn on the name skips to line 13", {"A", kPgDn}, 19, 5},
      {"Up on the name edits it again", {"a", kUp}, 5, 37, "A"},
      {"PgUp on the name edits it again", {"a", kPgUp}, 5, 37, "A"},
      {"Down on the name", {"A", kDown}, 7, 5},
      {"Up on line 1 stays", {"A", kEnter, kUp}, 7, 5},
      {"Up on line 5 shows line 4 again",
       {"A", kEnter, kEnter, kEnter, kEnter, "f", "o", "u", "r", kEnter, kUp},
       10,
       5,
       "four"},
      {"Down on line 12", {"A", kPgDn, kUp, kDown}, 19, 5},
      {"Down on line 13 stays", {"A", kPgDn, kDown}, 19, 5},
      {"PgDn on line 13 stays", {"A", kPgDn, kPgDn}, 19, 5},
      {"Up on line 13", {"A", kPgDn, kUp}, 18, 5},
      {"PgUp on a line", {"A", kEnter, kEnter, kEnter, kPgUp}, 7, 5},
      {"Esc on a line moves on", {"A", kEnter, kEsc}, 8, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    HeadlessTerminal run;
    Console runConsole(run);
    CommentsState state(runConsole, ProgramOptions{caseDir.Path(), {}, &port});
    OpenAndIndex(runConsole, state.records, state.commentBuffer);
    run.TypeKeys(kEnter);
    run.TypeKeys(kEnter);  // no date
    for (const std::string& key : c.keys) run.TypeKeys(key);
    EXPECT_THROW(MakeComments(state), ScriptExhausted);
    const ScreenModel& s = runConsole.Screen();
    EXPECT_EQ(s.Cursor().row, c.row);
    EXPECT_EQ(s.Cursor().column, c.column);
    EXPECT_EQ(s.At(c.row, c.column).background, 7);  // being edited
    EXPECT_EQ(RowSpan(s, c.row, c.column, c.column + static_cast<int>(c.shown.size()) - 1),
              c.shown);
  }
}

TEST_F(CommentFormTest, AnyKeyButNAndEscSavesAndTheMenuCountsIt) {
  struct Case {
    std::string key;
    bool saved;
  };
  for (const Case& c : {Case{"y", true}, Case{kEnter, true}, Case{"x", true}, Case{"n", false},
                        Case{"N", false}}) {
    SCOPED_TRACE(::testing::PrintToString(c.key));
    TempDir caseDir;
    options.dataDirectory = caseDir.Path();
    HeadlessTerminal run;
    StartEntry(run);
    TypeShortEntry(run, "adams");
    run.TypeKeys(c.key);
    run.TypeKeys(kEsc);  // back at the start screen, leaves the form
    RunProgram(run);
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"),
              c.saved ? Comment("ADAMS", "3/3/91", "") : "");
    EXPECT_EQ(RowSpan(run.Presented(), 4, 16, 65), std::string("There are ") +
                                                       (c.saved ? "1" : "0") +
                                                       " records in the Manager's comments file");
  }
}

// An empty name is refused; the stored name, however typed, opens its
// record. Neither stores anything by itself.
TEST_F(CommentFormTest, EmptyNameIsRefusedAndTheStoredNameOpensItsRecord) {
  struct Case {
    std::string name;
    std::string message;  // none: the record is opened
  };
  const Case cases[] = {
      {"smith jones", ""},
      {"SMITH JONES", ""},
      {"smith jones   ", ""},
      {"", "You must enter a player name"},
  };
  const std::string stored = Comment("SMITH JONES", "1/1/91", {{1, "Fast"}});
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    TempDir caseDir;
    HeadlessTerminal run;
    StartEntryIn(caseDir, stored, run);
    TypeLine(run, "2/2/91");
    TypeLine(run, c.name);
    RunProgram(run);
    const std::string row22 = TrimmedRow(run.Presented(), 22);
    if (c.message.empty()) {
      EXPECT_EQ(row22, kEntryKeyRows[1]);
      EXPECT_EQ(RowSpan(run.Presented(), 7, 5, 8), "Fast");
    } else {
      EXPECT_NE(row22.find(c.message), std::string::npos) << row22;
    }
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"), stored);
  }
}

// Every letter typed reaches the date, the name and the lines: one the code
// page lacks as its nearest (ř r, ł l, š s). The name is stored in
// capitals, a letter without a capital in the code page as its plain one,
// and opens the record of that name stored by an older version (NúÑEZ).
TEST_F(CommentFormTest, EveryTypedLetterReachesTheDateTheNameAndTheLines) {
  const std::string date = "1. z\xA0r\xA1";                  // 1. září
  const std::string line = "Stastny hr\xA0" "c, r\xA0" "dne";  // Šťastný hráč, řádně
  const std::string older = Comment(Cp437(U"NúÑEZ, SOFíA"), "1/1/26", "Fast");
  struct Case {
    std::string stored;  // before
    std::string typed;   // the name, UTF-8
    std::string after;
  };
  const Case cases[] = {
      {"", "dvořák, tomáš", Comment("DVORAK, TOMAS", date, line)},
      {"", "wójcik, łukasz", Comment("WOJCIK, LUKASZ", date, line)},
      {"", "núñez, sofía", Comment("NU\xA5" "EZ, SOFIA", date, line)},
      {older, "NÚÑEZ, SOFÍA", Comment(Cp437(U"NúÑEZ, SOFíA"), date, {{1, "Fast"}, {2, line}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir caseDir;
    HeadlessTerminal run;
    StartEntryIn(caseDir, c.stored, run);
    run.TypeUtf8("1. září\r");
    run.TypeUtf8(c.typed + "\r");
    run.TypeUtf8("Šťastný hráč, řádně");
    run.TypeKeys(kPgDn);
    run.TypeKeys(kEnter);
    run.TypeKeys("y");
    RunProgram(run);
    EXPECT_EQ(Cp437BytesToUtf8(testing::ReadFileBytes(caseDir / "ClubdexC.Dat")), Cp437BytesToUtf8(c.after));
  }
}

// A name that has a record opens it: its date and lines are shown, and the
// confirmed record is written over itself, every other byte of the file as
// it was. A date typed before the name takes the stored one's place.
TEST_F(CommentFormTest, NameWithARecordIsEditedInItsOwnPlace) {
  const std::string smith = Comment("SMITH", "2/2/26", {{1, "Quick"}});
  const std::string nguyen = Comment("NGUYEN, BAO", "12/06", {{1, "Game 1: good catch"}});
  const std::string adams = Comment("ADAMS", "1/1/26", {{1, "Steady"}});
  const std::map<int, std::string> twoGames = {{1, "Game 1: good catch"}, {2, "Game 2: two hits"}};
  struct Case {
    const char* what;
    std::string date;
    std::string answer;
    std::string stored;
  };
  const Case cases[] = {
      {"the typed date", "12/13", "y", Comment("NGUYEN, BAO", "12/13", twoGames)},
      {"no date typed keeps the stored one", "", "y", Comment("NGUYEN, BAO", "12/06", twoGames)},
      {"N stores nothing", "12/13", "n", nguyen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    HeadlessTerminal run;
    StartEntryIn(caseDir, smith + nguyen + adams, run);
    TypeLine(run, c.date);
    TypeLine(run, "nguyen, bao");
    run.TypeText("Game 2: two hits");  // on line 2, the first empty one
    run.TypeKeys(kPgDn);
    run.TypeKeys(kEnter);
    run.TypeKeys(c.answer);
    run.TypeKeys(kEsc);
    RunProgram(run);
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"), smith + c.stored + adams);
    EXPECT_EQ(RowSpan(run.Presented(), 4, 16, 65), "There are 3 records in the Manager's comments file");
  }
}

// The record being edited is never a duplicate of itself: a name stored
// with a small accent (MüLLER, from an older file) goes back in capitals,
// left as it is or typed. Another record's name is still refused.
TEST_F(CommentFormTest, EditedRecordIsNoDuplicateOfItself) {
  struct Case {
    const char* what;
    std::u32string_view typed;  // at the name; empty: left as it is
    std::u32string_view saved;  // empty when refused
  };
  const Case cases[] = {
      {"left as it is", U"", U"MÜLLER, JONAS"},
      {"typed small", U"müller, jonas", U"MÜLLER, JONAS"},
      {"another record's name", U"adams", U""},
  };
  const auto recordOf = [](std::u32string_view name) { return Comment(Cp437(name), "1/1/26", "Fast"); };
  const std::string before = recordOf(U"MüLLER, JONAS") + recordOf(U"ADAMS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    HeadlessTerminal run;
    StartEntryIn(caseDir, before, run);
    TypeLine(run, "");
    TypeLine(run, Cp437(U"müller, jonas"));  // opens the stored record on line 2
    run.TypeKeys(kUp);
    run.TypeKeys(kUp);
    run.TypeKeys(kUp);
    TypeLine(run, Cp437(c.typed));
    run.TypeKeys(kPgDn);
    run.TypeKeys(kEnter);
    run.TypeKeys("y");
    RunProgram(run);
    const bool refused = c.saved.empty();
    EXPECT_EQ(AnyScreenShows(run.PresentedHistory(), 22, "Player name exists, duplicate names are not allowed"),
              refused);
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"),
              refused ? before : recordOf(c.saved) + recordOf(U"ADAMS"));
  }
}

TEST_F(CommentFormTest, OpenedRecordShowsItsDateNameAndLines) {
  testing::WriteFileBytes(dir / "ClubdexC.Dat",
                          Comment("NGUYEN, BAO", "12/06", {{1, "Game 1: good catch"}, {12, "Last"}}));
  StartEntry(terminal);
  TypeLine(terminal, "");
  TypeLine(terminal, "nguyen, bao");
  RunProgram(terminal);
  const ScreenModel& s = terminal.Presented();
  EXPECT_EQ(RowSpan(s, 5, 1, 47), "\xBA" "Enter Date:? 12/06     Player Name:NGUYEN, BAO");
  EXPECT_EQ(RowSpan(s, 7, 5, 22), "Game 1: good catch");
  EXPECT_EQ(RowSpan(s, 18, 5, 8), "Last");
  EXPECT_EQ(s.Cursor().row, 19);
  EXPECT_EQ(s.At(19, 5).background, 7);  // line 13, after the last written, being edited
}

// A stored record reopens past its written lines, so that what is typed
// next never takes the place of what is there; a record whose line 13 is
// written says so and adds the typing to line 13.
TEST_F(CommentFormTest, ReopenedRecordIsTypedIntoAfterItsLastWrittenLine) {
  std::map<int, std::string> full;
  for (int line = 1; line <= 13; ++line) full[line] = "Game " + std::to_string(line);
  std::map<int, std::string> fullAndMore = full;
  fullAndMore[13] = "Game 13 late";
  struct Case {
    const char* what;
    std::map<int, std::string> before;
    std::vector<std::string> keys;  // after the name
    std::map<int, std::string> after;
    std::string message;  // row 22 while the record opens
  };
  const Case cases[] = {
      {"line 1 written", {{1, "GAME 1 GOOD ARM"}}, {"GAME 2 TWO HITS"},
       {{1, "GAME 1 GOOD ARM"}, {2, "GAME 2 TWO HITS"}}, ""},
      {"an empty line between", {{1, "One"}, {3, "Three"}}, {"Four"}, {{1, "One"}, {3, "Three"}, {4, "Four"}}, ""},
      {"Up reaches a written line, which typing then replaces", {{1, "One"}, {2, "Two"}}, {kUp, "New"},
       {{1, "One"}, {2, "New"}}, ""},
      {"all 13 written", full, {" late"}, fullAndMore, "This record is full - all 13 lines are used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    testing::WriteFileBytes(caseDir / "ClubdexC.Dat", Comment("SMITH", "04/11/26", c.before));
    options.dataDirectory = caseDir.Path();
    HeadlessTerminal opened;
    StartEntry(opened);
    TypeLine(opened, "04/18/26");
    TypeLine(opened, "smith");
    RunProgram(opened);
    EXPECT_NE(TrimmedRow(opened.Presented(), 22).find(c.message), std::string::npos);
    if (c.message.empty()) {
      EXPECT_EQ(TrimmedRow(opened.Presented(), 22), kEntryKeyRows[1]);
    }

    HeadlessTerminal run;
    StartEntry(run);
    TypeLine(run, "04/18/26");
    TypeLine(run, "smith");
    if (!c.message.empty()) {
      run.AdvanceClock(1);  // the message is read, then answered
      run.TypeKeys(kEnter);
    }
    for (const std::string& key : c.keys) key.front() == '\0' ? run.TypeKeys(key) : run.TypeText(key);
    run.TypeKeys(kPgDn);
    run.TypeKeys(kEnter);
    run.TypeKeys("y");
    RunProgram(run);
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"), Comment("SMITH", "04/18/26", c.after));
  }
}

// Esc at the question, where it might be taken for leaving, stores nothing:
// the entry is edited again from its first field with everything typed, and
// the question comes again at its end.
TEST_F(CommentFormTest, EscAtTheQuestionGoesBackToTheEntryWithEverythingTyped) {
  const std::string stored = Comment("ADAMS", "1/1/26", {{1, "Steady"}});
  struct Case {
    const char* what;
    std::string name;
    int row;  // of the first field
    int column;
    std::map<int, std::string> lines;  // on the screen, and stored after Y
  };
  const Case cases[] = {
      {"a new record, from its name", "baker", 5, 37, {{1, "Quick"}}},
      {"a stored record, from its date", "adams", 5, 15, {{1, "Steady"}, {2, "Quick"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    testing::WriteFileBytes(caseDir / "ClubdexC.Dat", stored);
    options.dataDirectory = caseDir.Path();
    auto typeEntryAndEsc = [&](HeadlessTerminal& run) {
      StartEntry(run);
      TypeLine(run, "2/2/26");
      TypeLine(run, c.name);
      run.TypeText("Quick");
      run.TypeKeys(kPgDn);
      run.TypeKeys(kEnter);
      run.TypeKeys(kEsc);
    };
    HeadlessTerminal run;
    typeEntryAndEsc(run);
    RunProgram(run);
    const ScreenModel& s = run.Presented();
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"), stored);
    EXPECT_EQ(s.Cursor().row, c.row);
    EXPECT_EQ(s.Cursor().column, c.column);
    EXPECT_EQ(s.At(c.row, c.column).background, 7);  // being edited
    EXPECT_EQ(RowSpan(s, 5, 15, 20), "2/2/26");
    EXPECT_NE(s.RowText(5).find(UpperCaseLetters(c.name)), std::string::npos);
    for (const auto& [line, text] : c.lines) EXPECT_EQ(RowSpan(s, 6 + line, 5, 4 + static_cast<int>(text.size())), text);
    EXPECT_EQ(RowSpan(s, 19, 5, 74), std::string(70, ' '));  // the closing line taken away
    EXPECT_EQ(TrimmedRow(s, 23), kEntryKeyRows[2]);  // the question gone, the keys back

    // Asked again at the end, Y stores the entry as typed.
    HeadlessTerminal again;
    typeEntryAndEsc(again);
    again.TypeKeys(kPgDn);
    again.TypeKeys(kEnter);
    again.TypeKeys("y");
    RunProgram(again);
    const std::string entry = Comment(UpperCaseLetters(c.name), "2/2/26", c.lines);
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexC.Dat"), c.name == "adams" ? entry : stored + entry);
  }
}

// In an edit the lines lead back to the date, and the date to the name.
TEST_F(CommentFormTest, EditGoesBackToTheDateAndTheName) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int row;
    int column;
  };
  const Case cases[] = {
      {"Up on line 1", {kUp}, 5, 15},
      {"PgUp on line 5", {kEnter, kEnter, kEnter, kEnter, kPgUp}, 5, 15},
      {"Up on the date", {kUp, kUp}, 5, 37},
      {"PgUp on the date stays", {kUp, kPgUp}, 5, 15},
      {"Enter on the date", {kUp, kEnter}, 7, 5},
      {"Enter on the name", {kUp, kUp, kEnter}, 7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    HeadlessTerminal run;
    StartEntryIn(caseDir, Comment("ADAMS", "1/1/26", ""), run);
    TypeLine(run, "");
    TypeLine(run, "adams");
    for (const std::string& key : c.keys) run.TypeKeys(key);
    RunProgram(run);
    const ScreenModel& s = run.Presented();
    EXPECT_EQ(s.Cursor().row, c.row);
    EXPECT_EQ(s.Cursor().column, c.column);
    EXPECT_EQ(s.At(c.row, c.column).background, 7);
  }
}

TEST_F(CommentFormTest, FullFileIsRefusedAtTheStartScreenBeforeAnythingIsTyped) {
  constexpr std::uintmax_t fullSize = 32767u * 944u;
  { testing::WriteFileBytes(dir / "ClubdexC.Dat", ""); }
  std::filesystem::resize_file(dir / "ClubdexC.Dat", fullSize);  // sparse: no disk used
  StartEntry(terminal);
  RunProgram(terminal);
  EXPECT_EQ(RowSpan(terminal.Presented(), 22, 13, 68),
            "The comments file is full - no more records can be added");
  EXPECT_EQ(terminal.Presented().At(21, 10).code, 218);  // framed
  // Still the start screen behind the message: no date asked for.
  EXPECT_NE(terminal.Presented().RowText(5).find("Press <Esc> to return to Main Menu"),
            std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(dir / "ClubdexC.Dat"), fullSize);
}

}  // namespace
}  // namespace clubdex::testing
