#include "PlayerForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppendAndResort.h"
#include "Cp437.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "OpenAndIndex.h"
#include "RosterProgram.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::AnyScreenShows;
using testing::Cp437;
using testing::RowSpan;
using testing::TempDir;
using testing::TrimmedRow;

const std::string kEnter(kEnterKey);
const std::string kEsc(kEscKey);

struct Player {
  std::vector<std::string> fields;  // in form order, eleven
};

std::string RecordBytes(const std::vector<std::string>& fields) {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  for (int i = 0; i < kPlayerFieldCount; ++i) StoreField(record, PlayerField(i), fields[i]);
  return std::string(record.begin(), record.end());
}

class PlayerFormTest : public ::testing::Test {
 protected:
  PlayerFormTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
  }

  // Types a whole player into the form, each field followed by Enter.
  void TypePlayer(const std::vector<std::string>& fields) {
    for (const std::string& field : fields) {
      terminal.TypeText(field);
      terminal.TypeKeys(kEnter);
    }
  }

  // The program from its welcome screen, into the add form.
  void StartAddForm() { StartAddForm(terminal); }
  static void StartAddForm(HeadlessTerminal& run) {
    run.TypeKeys(" ");
    run.TypeKeys("1");
  }

  void RunProgram() { EXPECT_THROW(RunRosterProgram(console, options), ScriptExhausted); }
  // For a table of cases, each in a folder and terminal of its own.
  static void RunProgramIn(const TempDir& folder, HeadlessTerminal& run) {
    Console runConsole(run);
    ProgramOptions runOptions{folder.Path(), {folder.Path()}};
    EXPECT_THROW(RunRosterProgram(runConsole, runOptions), ScriptExhausted);
  }

  std::string DataFile() const { return testing::ReadFileBytes(dir / "ClubdexM.Dat"); }
  std::string Row(int row) const { return TrimmedRow(terminal.Presented(), row); }

  TempDir dir;
  ProgramOptions options;
  HeadlessTerminal terminal;
  Console console{terminal};
};

const std::vector<std::string> kSmith = {"smith", "1 Main St", "Springfield IL 62701",
                                         "555-1234", "12 5ft 90lb", "Mary Smith", "555-9876",
                                         "Pitcher", "03/01/91", "02/15/91", "None"};

TEST_F(PlayerFormTest, AddingTwoPlayersWritesTheirRecordsAndIndexesThem) {
  StartAddForm();
  terminal.TypeKeys(kEnter);
  TypePlayer(kSmith);
  terminal.TypeKeys("y");
  terminal.TypeKeys(kEnter);
  // The second player starts from the first one's texts: a new name, the
  // rest accepted as shown.
  terminal.TypeText("adams");
  for (int i = 0; i < kPlayerFieldCount; ++i) terminal.TypeKeys(kEnter);
  terminal.TypeKeys("x");  // any key but N and Esc stores, as Y does
  terminal.TypeKeys(kEsc);  // leaves the start screen
  RunProgram();

  std::vector<std::string> smith = kSmith;
  smith[0] = "SMITH";
  std::vector<std::string> adams = smith;
  adams[0] = "ADAMS";
  EXPECT_EQ(DataFile(), RecordBytes(smith) + RecordBytes(adams));
  EXPECT_NE(Row(4).find("There are 2 records in the ClubdexM.Dat file"), std::string::npos) << Row(4);
}

TEST_F(PlayerFormTest, NextPlayerStartsWithTheLastNameWhichIsThenADuplicate) {
  StartAddForm();
  terminal.TypeKeys(kEnter);
  TypePlayer(kSmith);
  terminal.TypeKeys("y");
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys(kEnter);  // the name as it stands: SMITH
  RunProgram();
  EXPECT_NE(Row(22).find("Player Name exists - duplicates are not allowed"), std::string::npos);
  EXPECT_EQ(DataFile().size(), 211u);
}

TEST_F(PlayerFormTest, FullFileIsRefusedAtTheStartScreenBeforeAnythingIsTyped) {
  std::string bytes;
  for (int i = 0; i < kMaxRecords; ++i) {
    bytes += RecordBytes({"P" + std::to_string(i), "", "", "", "", "", "", "", "", "", ""});
  }
  testing::WriteFileBytes(dir / "ClubdexM.Dat", bytes);
  StartAddForm();
  terminal.TypeKeys(kEnter);
  RunProgram();
  EXPECT_NE(Row(22).find("The player file is full - no more players can be added"), std::string::npos)
      << Row(22);
  // Still the start screen behind the message: no field to type into.
  EXPECT_NE(Row(5).find("Press <Esc> to return to Main Menu"), std::string::npos) << Row(5);
  EXPECT_EQ(std::filesystem::file_size(dir / "ClubdexM.Dat"), bytes.size());
}

TEST_F(PlayerFormTest, AppendIsSortedIntoTheIndex) {
  testing::WriteFileBytes(dir / "ClubdexM.Dat", RecordBytes({"TAYLOR", "", "", "", "", "", "", "", "", "", ""}));
  RosterState state(console, options);
  terminal.TypeKeys(kEnter);
  TypePlayer({"baker", "", "", "", "", "", "", "", "", "", ""});
  terminal.TypeKeys("Y");
  OpenAndIndex(console, state.records, state.playerBuffer);
  EXPECT_THROW(AddPlayers(state), ScriptExhausted);
  EXPECT_EQ(state.records.RecordCount(), 2);
  EXPECT_EQ(state.records.Index()[1].recordNumber, 2);
  EXPECT_EQ(TrimTrailingBlanks(state.records.Index()[1].Key()), "BAKER");
}

TEST_F(PlayerFormTest, NameChecksRefuseWithTheirMessages) {
  struct Case {
    std::string name;
    std::vector<std::string> before;  // keys typed into the name field first
    std::string message;
  };
  const Case cases[] = {
      {"   ", {}, "A space is not allowed as the first character"},
      {"", {}, "You MUST enter a Key Name"},
      {"", {"x", std::string(kBackspaceKey)}, "You MUST enter a Key Name"},
      {"SMITH", {}, "Player Name exists - duplicates are not allowed"},
      {"smith", {}, "Player Name exists - duplicates are not allowed"},
      {"SMITH ", {}, "Player Name exists - duplicates are not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    TempDir caseDir;
    testing::WriteFileBytes(caseDir / "ClubdexM.Dat",
                            RecordBytes({"SMITH", "1 Main St", "", "", "", "", "", "", "", "", ""}));
    HeadlessTerminal run;
    StartAddForm(run);
    run.TypeKeys(kEnter);
    for (const std::string& key : c.before) run.TypeKeys(key);
    run.TypeText(c.name);
    run.TypeKeys(kEnter);
    RunProgramIn(caseDir, run);
    EXPECT_NE(run.Presented().RowText(22).find(c.message), std::string::npos)
        << run.Presented().RowText(22);
    EXPECT_EQ(std::filesystem::file_size(caseDir / "ClubdexM.Dat"), 211u);
  }
}

// Names are stored in capitals, letters beyond ASCII included, and compared
// so: a file written before those letters had capitals holds MüLLER or
// NúÑEZ, as much a duplicate as MÜLLER or NUÑEZ. A name without the accent
// of a capital is another.
TEST_F(PlayerFormTest, AccentedNameIsADuplicateWhicheverCaseItIsStoredOrTypedIn) {
  struct Case {
    std::u32string_view stored;
    std::u32string_view typed;
    std::u32string_view added;  // empty when refused
  };
  const Case cases[] = {
      {U"MüLLER, JONAS", U"müller, jonas", U""},
      {U"MüLLER, JONAS", U"MÜLLER, JONAS", U""},
      {U"MÜLLER, JONAS", U"müller, jonas", U""},
      {U"MÜLLER, JONAS", U"MüLLER, JONAS", U""},
      {U"NúÑEZ, JOSÉ", U"núñez, josé", U""},
      {U"MÜLLER, JONAS", U"muller, jonas", U"MULLER, JONAS"},
      {U"NúÑEZ, JOSÉ", U"nuñez, josé", U""},
      {U"NúÑEZ, JOSÉ", U"nunez, jose", U"NUNEZ, JOSE"},
      {U"SMITH", U"ångström, bo", U"ÅNGSTRÖM, BO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Cp437BytesToUtf8(Cp437(c.stored)) + " typed as " + Cp437BytesToUtf8(Cp437(c.typed)));
    TempDir caseDir;
    const std::string stored = RecordBytes({Cp437(c.stored), "1 Main St", "", "", "", "", "", "", "", "", ""});
    testing::WriteFileBytes(caseDir / "ClubdexM.Dat", stored);
    HeadlessTerminal run;
    StartAddForm(run);
    run.TypeKeys(kEnter);
    run.TypeText(Cp437(c.typed));
    run.TypeKeys(kEnter);
    run.AdvanceClock(1);  // a message is shown while the clock runs
    // To the end of the form and stored; after a refusal these keys only
    // leave the message and start the form again.
    run.TypeKeys(std::string(kPgDnKey));
    run.TypeKeys(kEnter);
    run.TypeKeys("y");
    RunProgramIn(caseDir, run);
    const bool refused = c.added.empty();
    EXPECT_EQ(AnyScreenShows(run.PresentedHistory(), 22, "Player Name exists - duplicates are not allowed"), refused);
    const std::string file = testing::ReadFileBytes(caseDir / "ClubdexM.Dat");
    if (refused) {
      EXPECT_EQ(file, stored);
    } else {
      ASSERT_EQ(file.size(), 2 * stored.size());
      EXPECT_EQ(Cp437BytesToUtf8(TrimTrailingBlanks(std::string_view(file).substr(stored.size(), 25))),
                Cp437BytesToUtf8(Cp437(c.added)));
    }
  }
}

// Every letter typed reaches the name, shown in the field at once: one the
// code page lacks as its nearest (ř r, ł l, š s). The name is stored in
// capitals, a letter without a capital in the code page as its plain one.
TEST_F(PlayerFormTest, EveryTypedLetterReachesTheName) {
  struct Case {
    std::string typed;  // UTF-8, as the terminal sends it
    std::string shown;  // in the field before Enter
    std::string stored;
  };
  const Case cases[] = {
      {"dvořák, tomáš", "dvor\xA0k, tom\xA0s", "DVORAK, TOMAS"},
      {"wójcik, łukasz", "w\xA2jcik, lukasz", "WOJCIK, LUKASZ"},
      {"núñez, sofía", "n\xA3\xA4" "ez, sof\xA1" "a", "NU\xA5" "EZ, SOFIA"},
      {"IBÁÑEZ, ZOË", "IB\xA0\xA5" "EZ, ZO\x89", "IBA\xA5" "EZ, ZOE"},
      {"müller, jonas", "m\x81ller, jonas", "M\x9ALLER, JONAS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir caseDir;
    HeadlessTerminal run;
    StartAddForm(run);
    run.TypeKeys(kEnter);
    run.TypeUtf8(c.typed);
    run.AdvanceClock(0.1);  // the field reaches the terminal
    run.TypeKeys(std::string(kPgDnKey));
    run.TypeKeys(kEnter);
    run.TypeKeys("y");
    RunProgramIn(caseDir, run);
    EXPECT_TRUE(AnyScreenShows(run.PresentedHistory(), 5, c.shown));
    std::string stored = c.stored;
    stored.resize(kKeyLength, ' ');
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexM.Dat").substr(0, kKeyLength), stored);
  }
}

TEST_F(PlayerFormTest, DuplicateShowsTheStoredPlayer) {
  testing::WriteFileBytes(dir / "ClubdexM.Dat",
                          RecordBytes({"SMITH", "1 Main St", "", "", "", "", "", "", "", "", ""}));
  StartAddForm();
  terminal.TypeKeys(kEnter);
  terminal.TypeText("smith");
  terminal.TypeKeys(kEnter);
  RunProgram();
  EXPECT_EQ(RowSpan(terminal.Presented(), 6, 38, 46), "1 Main St");
}

TEST_F(PlayerFormTest, AnswerNStoresNothingAndKeepsTheTexts) {
  StartAddForm();
  terminal.TypeKeys(kEnter);
  TypePlayer(kSmith);
  terminal.TypeKeys("n");
  terminal.TypeKeys(kEnter);
  RunProgram();
  EXPECT_EQ(DataFile(), "");
  // The next form starts with the texts typed before, every one shown.
  EXPECT_EQ(RowSpan(terminal.Presented(), 5, 38, 42), "SMITH");
  EXPECT_EQ(terminal.Presented().At(5, 38).background, 7);  // being edited
  for (int field = kStreetAdd; field < kPlayerFieldCount; ++field) {
    const PlayerFieldLayout& layout = kPlayerFields[field];
    EXPECT_EQ(RowSpan(terminal.Presented(), layout.row, 38, 37 + layout.width),
              kSmith[field] + std::string(layout.width - kSmith[field].size(), ' '));
  }
}

// Esc at the question, where it might be taken for leaving, stores nothing:
// the form is edited again from the name with everything typed, and asks
// again at its end.
TEST_F(PlayerFormTest, EscAtTheQuestionGoesBackToTheFormWithEverythingTyped) {
  const std::string stored = RecordBytes({"ADAMS", "", "", "", "", "", "", "", "", "", ""});
  auto typePlayerAndEsc = [](HeadlessTerminal& run) {
    StartAddForm(run);
    run.TypeKeys(kEnter);
    for (const std::string& field : kSmith) {
      run.TypeText(field);
      run.TypeKeys(kEnter);
    }
    run.TypeKeys(kEsc);
  };
  testing::WriteFileBytes(dir / "ClubdexM.Dat", stored);
  typePlayerAndEsc(terminal);
  RunProgram();
  EXPECT_EQ(DataFile(), stored);
  const ScreenModel& s = terminal.Presented();
  EXPECT_EQ(RowSpan(s, 5, 38, 42), "SMITH");
  EXPECT_EQ(s.Cursor().row, 5);
  EXPECT_EQ(s.At(5, 38).background, 7);  // the name being edited
  for (int field = kStreetAdd; field < kPlayerFieldCount; ++field) {
    const PlayerFieldLayout& layout = kPlayerFields[field];
    EXPECT_EQ(RowSpan(s, layout.row, 38, 37 + layout.width),
              kSmith[field] + std::string(layout.width - kSmith[field].size(), ' '));
  }
  EXPECT_NE(Row(21).find("Previous"), std::string::npos) << Row(21);  // the help again
  EXPECT_EQ(Row(23), "");

  TempDir againDir;
  testing::WriteFileBytes(againDir / "ClubdexM.Dat", stored);
  HeadlessTerminal again;
  typePlayerAndEsc(again);
  again.TypeKeys(std::string(kPgDnKey));
  again.TypeKeys(kEnter);
  again.TypeKeys("y");
  RunProgramIn(againDir, again);
  std::vector<std::string> smith = kSmith;
  smith[0] = "SMITH";
  EXPECT_EQ(testing::ReadFileBytes(againDir / "ClubdexM.Dat"), stored + RecordBytes(smith));
}

// F1 in a field and at the form's questions shows their keys and changes
// nothing: the screen comes back as it was, the field goes on, nothing is
// stored. In a field ? is typed like any other character.
TEST_F(PlayerFormTest, HelpKeyInAFieldOrAtAQuestionShowsItsKeysAndChangesNothing) {
  const std::vector<std::string> formKeys = {
      "<Enter> <\x19>    next field (the last one ends the form)", "<\x18>            previous field",
      "<PgUp> <PgDn>  first / last field", "<Esc>          undo the changes to this field",
      "<Home> <End>   start / end of the text", "<Backspace>    delete before the cursor",
      "A character typed first replaces the text"};
  const std::vector<std::string> questionKeys = {"<N>            do not store this player",
                                                 "<Esc>          back to the name, everything typed kept",
                                                 "Any other key  store the player"};
  const std::string end(kEndKey);
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // once the name is typed
    std::string helpKey;
    std::vector<std::string> helpLines;  // none: no panel
  };
  const Case cases[] = {
      {"F1 in the name", {}, std::string(kF1Key), formKeys},
      {"? in the street is typed", {kEnter, end}, "?", {}},
      {"F1 at the question", {std::string(kPgDnKey), kEnter}, std::string(kF1Key), questionKeys},
      {"? at the question", {std::string(kPgDnKey), kEnter}, "?", questionKeys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    auto run = [&](const std::vector<std::string>& more) {
      auto terminal = std::make_unique<HeadlessTerminal>();
      StartAddForm(*terminal);
      terminal->TypeKeys(kEnter);
      terminal->TypeText("adams");
      for (const std::string& key : c.keys) terminal->TypeKeys(key);
      for (const std::string& key : more) terminal->TypeKeys(key);
      RunProgramIn(caseDir, *terminal);
      return terminal;
    };
    const auto before = run({});
    const auto panel = run({c.helpKey});
    const auto after = run({c.helpKey, "q"});
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexM.Dat"), "");
    if (c.helpLines.empty()) {
      EXPECT_EQ(RowSpan(panel->Presented(), kPlayerFields[kStreetAdd].row, 38, 39), "? ");
      continue;
    }
    EXPECT_EQ(testing::MissingLines(panel->Presented(), c.helpLines), std::vector<std::string>{});
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(after->Presented().RowText(row), before->Presented().RowText(row)) << "row " << row;
    }
    EXPECT_EQ(after->Presented().Cursor(), before->Presented().Cursor());
  }
}

// After N a field skipped with PgDn keeps the text it was shown with.
TEST_F(PlayerFormTest, AbandonedEntryIsStoredWholeWhenItsFieldsAreSkipped) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // at the name field of the next entry
    std::string phone;
  };
  const Case cases[] = {
      {"PgDn from the name", {std::string(kPgDnKey)}, "555-1234"},
      {"a new phone, then PgDn", {kEnter, kEnter, kEnter, "5", "5", "5", "-", "0", std::string(kPgDnKey)},
       "555-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    HeadlessTerminal run;
    Console runConsole(run);
    ProgramOptions runOptions{caseDir.Path(), {caseDir.Path()}};
    for (const std::string& key : {std::string(" "), std::string("1"), kEnter}) run.TypeKeys(key);
    for (const std::string& field : kSmith) {
      run.TypeText(field);
      run.TypeKeys(kEnter);
    }
    run.TypeKeys("n");
    run.TypeKeys(kEnter);
    for (const std::string& key : c.keys) run.TypeKeys(key);
    run.TypeKeys(kEnter);  // ends the form on the last field
    run.TypeKeys("y");
    EXPECT_THROW(RunRosterProgram(runConsole, runOptions), ScriptExhausted);
    std::vector<std::string> stored = kSmith;
    stored[kPlayerName] = "SMITH";
    stored[kHomePhone] = c.phone;
    EXPECT_EQ(testing::ReadFileBytes(caseDir / "ClubdexM.Dat"), RecordBytes(stored));
  }
}

// A paste of many lines is text for the field being edited: its line ends
// neither end the field nor answer the question that stores the player.
TEST_F(PlayerFormTest, PasteOfManyLinesNeitherLeavesAFieldNorAnswers) {
  std::string lines;
  for (int i = 1; i <= 100; ++i) lines += "p" + std::to_string(i) + "\r\n";
  StartAddForm();
  terminal.TypeKeys(kEnter);
  terminal.Paste(lines);
  terminal.TypeKeys(kEnter);
  terminal.Paste(lines);
  terminal.TypeKeys(std::string{'\0', 81});  // PgDn to the last field
  terminal.Paste(lines);
  terminal.TypeKeys(kEnter);
  terminal.Paste("y\r\nY\r\n");
  RunProgram();
  EXPECT_EQ(DataFile(), "");
  EXPECT_NE(Row(23).find("Is this correct and ready to put in file?"), std::string::npos);
  EXPECT_EQ(RowSpan(terminal.Presented(), 5, 38, 62), "P1P2P3P4P5P6P7P8P9P10P11P");
  EXPECT_EQ(RowSpan(terminal.Presented(), 6, 38, 62), "p1p2p3p4p5p6p7p8p9p10p11p");
  EXPECT_EQ(RowSpan(terminal.Presented(), 15, 38, 67), "p1p2p3p4p5p6p7p8p9p10p11p12p13");
  // One bell for each paste, however much of it was lost.
  EXPECT_EQ(terminal.BellCount(), 4);
}

// Which row the form edits after a sequence of keys, in either mode.
TEST_F(PlayerFormTest, NavigationBetweenFields) {
  const std::string up(kUpKey), down(kDownKey), pgUp(kPgUpKey), pgDn(kPgDnKey);
  struct Case {
    const char* what;
    FormMode mode;
    std::vector<std::string> keys;
    int row;
  };
  const Case cases[] = {
      {"Up on the name", FormMode::Add, {"A", up}, 15},
      {"PgDn on the name", FormMode::Add, {"A", pgDn}, 15},
      {"PgUp on the name", FormMode::Add, {"A", pgUp}, 5},
      {"Down on the name", FormMode::Add, {"A", down}, 6},
      {"Up on StreetAdd, Add", FormMode::Add, {"A", kEnter, up}, 5},
      {"PgUp from the middle", FormMode::Add, {"A", kEnter, kEnter, kEnter, pgUp}, 5},
      {"Up from the middle", FormMode::Add, {"A", kEnter, kEnter, kEnter, up}, 7},
      {"PgDn on the last field", FormMode::Add, {"A", pgDn, pgDn}, 15},
      {"Up on the last field", FormMode::Add, {"A", pgDn, up}, 14},
      {"Esc moves on", FormMode::Add, {"A", kEnter, kEsc}, 7},
      {"Up on StreetAdd, Edit, reaches the name", FormMode::Edit, {up}, 5},
      {"Down from the name in Edit", FormMode::Edit, {up, down}, 6},
      {"PgUp on the name in Edit", FormMode::Edit, {up, pgUp}, 5},
      {"PgUp in Edit", FormMode::Edit, {kEnter, kEnter, pgUp}, 6},
      {"PgDn in Edit", FormMode::Edit, {pgDn}, 15},
      {"Down to CityStateZip in Edit", FormMode::Edit, {down}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    testing::WriteFileBytes(caseDir / "ClubdexM.Dat",
                            RecordBytes({"ZED", "", "", "", "", "", "", "", "", "", ""}));
    HeadlessTerminal run;
    Console runConsole(run);
    RosterState state(runConsole, ProgramOptions{caseDir.Path(), {}});
    OpenAndIndex(runConsole, state.records, state.playerBuffer);
    int position = 0;
    if (c.mode == FormMode::Add) {
      run.TypeKeys(kEnter);
    } else {
      position = state.records.FindByName("ZED", state.playerBuffer);
      ASSERT_NE(position, 0);
      ShowPlayerRecord(runConsole, state.playerBuffer);
    }
    for (const std::string& key : c.keys) run.TypeKeys(key);
    if (c.mode == FormMode::Add) {
      EXPECT_THROW(AddPlayers(state), ScriptExhausted);
    } else {
      EXPECT_THROW(EditPlayer(state, position), ScriptExhausted);
    }
    EXPECT_EQ(runConsole.Screen().Cursor().row, c.row);
    EXPECT_EQ(runConsole.Screen().At(c.row, 38).background, 7);
  }
}

TEST_F(PlayerFormTest, DownOnLastFieldEndsTheForm) {
  StartAddForm();
  terminal.TypeKeys(kEnter);
  terminal.TypeText("A");
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(std::string(kDownKey));
  RunProgram();
  EXPECT_EQ(RowSpan(terminal.Presented(), 23, 17, 64), "Is this correct and ready to put in file?  (Y/N)");
}

// A medical restriction typed for one child must never be copied into
// another's blank field by an edit that changes nothing.
TEST_F(PlayerFormTest, EditKeepsBlankFieldsBlank) {
  const std::vector<std::string> a = {"a", "1 Main St", "Springfield", "", "", "", "", "", "", "", ""};
  const std::vector<std::string> b = {"b", "", "", "555-9999", "", "", "", "", "", "", "Asthma - inhaler"};
  StartAddForm();
  terminal.TypeKeys(kEnter);
  TypePlayer(a);
  terminal.TypeKeys("y");
  terminal.TypeKeys(kEnter);
  TypePlayer(b);  // its blank answers keep A's texts, offered as start texts
  terminal.TypeKeys("y");
  terminal.TypeKeys(kEsc);
  for (const std::string& key : {std::string("2"), kEnter, std::string("a"), kEnter, std::string("e")}) {
    terminal.TypeKeys(key);
  }
  for (int field = 0; field < 10; ++field) terminal.TypeKeys(kEnter);
  terminal.TypeKeys("s");
  terminal.TypeKeys(kEsc);
  RunProgram();
  EXPECT_NE(Row(2).find("C L U B D E X   M E N U"), std::string::npos);
  EXPECT_EQ(DataFile().substr(0, 211),
            RecordBytes({"A", "1 Main St", "Springfield", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(DataFile().substr(211), RecordBytes({"B", "1 Main St", "Springfield", "555-9999", "", "", "",
                                                 "", "", "", "Asthma - inhaler"}));
}

class PlayerEditTest : public PlayerFormTest {
 protected:
  void SetUp() override {
    testing::WriteFileBytes(
        dir / "ClubdexM.Dat",
        RecordBytes({"ADAMS", "9 Elm St", "", "", "", "", "", "", "", "", ""}) +
            RecordBytes({"ZED", "5 Oak Ave", "", "", "", "", "", "", "", "", ""}));
    state.emplace(console, options);
    OpenAndIndex(console, state->records, state->playerBuffer);
    zedPosition = state->records.FindByName("ZED", state->playerBuffer);
    ASSERT_EQ(zedPosition, 2);
    ShowPlayerRecord(console, state->playerBuffer);
  }

  std::optional<RosterState> state;
  int zedPosition = 0;
};

TEST_F(PlayerEditTest, SaveWritesTheFoundRecordInPlace) {
  state->lastEntered[kHomePhone] = "555-0000";
  terminal.TypeKeys(std::string(kEndKey));
  terminal.TypeText(" #2");
  terminal.TypeKeys(kEnter);  // StreetAdd
  terminal.TypeKeys(kEnter);  // CityStateZip stays empty
  terminal.TypeKeys(kEnter);  // HomePhone stays blank: an edit takes no last entered text
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(kEnter);  // last field ends the form
  terminal.TypeKeys("s");
  EditPlayer(*state, zedPosition);

  std::string bytes = DataFile();
  EXPECT_EQ(bytes.substr(0, 211), RecordBytes({"ADAMS", "9 Elm St", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(bytes.substr(211),
            RecordBytes({"ZED", "5 Oak Ave #2", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(TrimTrailingBlanks(state->records.Index()[2].Key()), "ZED");
}

// Up from StreetAdd reaches the name: a new one is saved in the player's own
// record and the index sorted again, with the player's position current.
TEST_F(PlayerEditTest, NewNameIsSavedInPlaceAndTheIndexSortedAgain) {
  terminal.TypeKeys(std::string(kUpKey));
  terminal.TypeText("aaron");
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("s");
  EXPECT_EQ(EditPlayer(*state, zedPosition), 1);
  EXPECT_EQ(DataFile(), RecordBytes({"ADAMS", "9 Elm St", "", "", "", "", "", "", "", "", ""}) +
                            RecordBytes({"AARON", "5 Oak Ave", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(TrimTrailingBlanks(state->records.Index()[1].Key()), "AARON");
  EXPECT_EQ(state->records.Index()[1].recordNumber, 2);
  EXPECT_EQ(TrimTrailingBlanks(state->records.Index()[2].Key()), "ADAMS");
}

// The player's own name, in small letters or with a trailing blank, is no
// other player's: it is taken without a message.
TEST_F(PlayerEditTest, OwnNameTypedAgainIsTaken) {
  const std::string before = DataFile();
  terminal.TypeKeys(std::string(kUpKey));
  terminal.TypeText("zed ");
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("s");
  EditPlayer(*state, zedPosition);
  EXPECT_EQ(DataFile(), before);
  EXPECT_EQ(terminal.Sounds().size(), 0u);  // no message, no tone
}

// The player being edited is never a duplicate of itself, however its name
// was stored: MüLLER from a file written before those capitals were made
// goes back as MÜLLER, left as it is or typed. Another player of that name,
// even one stored with the other case, still makes it a duplicate, from
// either side of it in the index.
TEST_F(PlayerFormTest, EditedPlayerIsNoDuplicateOfItself) {
  struct Case {
    const char* what;
    std::vector<std::u32string_view> stored;  // the first one is edited
    std::u32string_view typed;                // empty: the name left as it is
    std::u32string_view saved;                // empty when refused
  };
  const Case cases[] = {
      {"small accent left as it is", {U"MüLLER, JONAS"}, U"", U"MÜLLER, JONAS"},
      {"small accent typed in capitals", {U"MüLLER, JONAS", U"ADAMS"}, U"MÜLLER, JONAS", U"MÜLLER, JONAS"},
      {"small accent typed small", {U"MüLLER, JONAS"}, U"müller, jonas", U"MÜLLER, JONAS"},
      {"capitals typed small", {U"MÜLLER, JONAS", U"ZED"}, U"müller, jonas", U"MÜLLER, JONAS"},
      {"another player's name", {U"MüLLER, JONAS", U"ADAMS"}, U"adams", U""},
      {"another player's name, stored small", {U"ZED", U"MüLLER, JONAS"}, U"MÜLLER, JONAS", U""},
      {"the same name after it", {U"MüLLER, JONAS", U"MÜLLER, JONAS"}, U"", U""},
      {"the same name before it", {U"MÜLLER, JöNAS", U"MüLLER, JÖNAS"}, U"", U""},
  };
  const auto recordOf = [](std::u32string_view name) {
    return RecordBytes({Cp437(name), "1 Main St", "", "", "", "", "", "", "", "", ""});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    std::string before;
    for (std::u32string_view name : c.stored) before += recordOf(name);
    testing::WriteFileBytes(caseDir / "ClubdexM.Dat", before);
    HeadlessTerminal run;
    Console runConsole(run);
    RosterState runState(runConsole, ProgramOptions{caseDir.Path(), {caseDir.Path()}});
    OpenAndIndex(runConsole, runState.records, runState.playerBuffer);
    const int position = runState.records.PositionOfRecord(1);
    runState.records.ReadAtPosition(position, runState.playerBuffer);
    ShowPlayerRecord(runConsole, runState.playerBuffer);
    run.TypeKeys(std::string(kUpKey));  // from the street to the name
    if (!c.typed.empty()) run.TypeText(Cp437(c.typed));
    run.TypeKeys(kEnter);
    run.TypeKeys(std::string(kPgDnKey));
    run.TypeKeys(kEnter);
    run.TypeKeys("s");
    const bool refused = c.saved.empty();
    // A refused name is asked for again until the keys run out.
    bool keysRanOut = false;
    try {
      EditPlayer(runState, position);
    } catch (const ScriptExhausted&) {
      keysRanOut = true;
    }
    EXPECT_EQ(keysRanOut, refused);
    EXPECT_EQ(AnyScreenShows(run.PresentedHistory(), 22, "Player Name exists - duplicates are not allowed"), refused);
    const std::string file = testing::ReadFileBytes(caseDir / "ClubdexM.Dat");
    if (refused) {
      EXPECT_EQ(file, before);
    } else {
      EXPECT_EQ(Cp437BytesToUtf8(file), Cp437BytesToUtf8(recordOf(c.saved) + before.substr(211)));
    }
  }
}

TEST_F(PlayerEditTest, EscAtTheEndWritesNothingAndOtherKeyGoesOnEditing) {
  std::string before = DataFile();
  terminal.TypeText("X");
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("k");  // goes on editing from the first field
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys(kEsc);
  EditPlayer(*state, zedPosition);
  EXPECT_EQ(DataFile(), before);
  EXPECT_EQ(TrimmedRow(console.Screen(), 2).find("E D I T   T E A M   R E C O R D S") != std::string::npos,
            true);
}

TEST_F(PlayerEditTest, EndPromptTexts) {
  terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(kEnter);
  EXPECT_THROW(EditPlayer(*state, zedPosition), ScriptExhausted);
  const ScreenModel& s = terminal.Presented();
  EXPECT_NE(s.RowText(21).find("Press <S> to save this record as shown"), std::string::npos);
  EXPECT_NE(s.RowText(22).find("Press <Esc> to quit without saving edits"), std::string::npos);
  EXPECT_NE(s.RowText(23).find("Press any other key to continue editing"), std::string::npos);
}

}  // namespace
}  // namespace clubdex
