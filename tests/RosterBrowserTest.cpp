#include "RosterBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BlankText.h"
#include "Cp437.h"
#include "KeyTexts.h"
#include "RosterFixture.h"
#include "RosterListing.h"

namespace clubdex {
namespace {

using testing::Cp437;
using testing::PlayerBytes;
using testing::RowSpan;

const std::string kEnter(kEnterKey), kEsc(kEscKey), kPgUp(kPgUpKey), kPgDn(kPgDnKey);

class RosterBrowserTest : public testing::RosterFixture {
 protected:
  // Three players stored out of name order.
  void OpenThree() {
    WritePlayers(PlayerBytes("SMITH", "1 Main St") + PlayerBytes("ADAMS", "2 Oak Ave") +
                 PlayerBytes("JONES", "3 Elm Rd"));
    Open();
  }

  void LookUp(const std::string& name) {
    terminal.TypeKeys(kEnter);
    terminal.TypeText(name);
    terminal.TypeKeys(kEnter);
  }

  std::string ShownName() const { return RowSpan(console.Screen(), 5, 38, 42); }
  std::string RecordLine() const { return Row(4); }
};

TEST_F(RosterBrowserTest, LookUpStartsBrowsing) {
  struct Case {
    std::string typed;
    std::string shown;
  };
  for (const Case& c : {Case{"jones", "JONES"}, Case{"1", "ADAMS"}, Case{"SMITH", "SMITH"},
                        Case{"smith  ", "SMITH"}}) {
    SCOPED_TRACE(c.typed);
    OpenThree();
    LookUp(c.typed);
    RunUntilScriptEnds(ViewRoster);
    EXPECT_EQ(ShownName(), c.shown);
  }
}

// A text that no name begins with is said so, all of it, and browsing
// starts at the first name not below it: never at whoever was shown before
// (here JONES).
TEST_F(RosterBrowserTest, NameNotOnTheRosterSaysSoAndShowsTheNearestName) {
  struct Case {
    std::string typed;
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"SMYTH", "SMYTH is not on the roster - the nearest name is shown", "ADAMS"},
      {"kent", "KENT is not on the roster - the nearest name is shown", "SMITH"},
      {"zzz", "ZZZ is not on the roster - the nearest name is shown", "ADAMS"},
      {" 1", " 1 is not on the roster - the nearest name is shown", "ADAMS"},
      {"van der berg, karoline  ", "VAN DER BERG, KAROLINE is not on the roster - the nearest name is shown",
       "ADAMS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenThree();
    LookUp(c.typed);
    terminal.AdvanceClock(1);  // the message is shown while the clock runs
    terminal.TypeKeys("x");
    RunUntilScriptEnds(ViewRoster);
    EXPECT_EQ(ShownName(), c.shown);
    EXPECT_TRUE(testing::AnyMessageBoxHolds(terminal.PresentedHistory(), c.message))
        << "no message box holding: " << c.message;
  }
}

// Typed in small letters or capitals, an accented name is found whether the
// file holds it in capitals or, written before they were made, with small
// accented letters, and so is its start without its accents; a name not on
// the roster goes to the nearest in name order, where ÅNGSTRÖM stands among
// the A's.
TEST_F(RosterBrowserTest, AccentedNamesAreFoundTypedInEitherCase) {
  struct Case {
    std::u32string_view typed;
    std::u32string_view shown;
    bool found;
  };
  const Case cases[] = {
      {U"müller, jonas", U"MüLLER, JONAS", true}, {U"MÜLLER, JONAS", U"MüLLER, JONAS", true},
      {U"ångström, bo", U"ÅNGSTRÖM, BO", true},   {U"Ångström, bo", U"ÅNGSTRÖM, BO", true},
      {U"an", U"ÅNGSTRÖM, BO", true},             {U"muller", U"MüLLER, JONAS", true},
      {U"müllers", U"SMITH", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Cp437BytesToUtf8(Cp437(c.typed)));
    WritePlayers(PlayerBytes("SMITH") + PlayerBytes(Cp437(U"MüLLER, JONAS")) + PlayerBytes("ADAMS") +
                 PlayerBytes(Cp437(U"ÅNGSTRÖM, BO")));
    Open();
    const auto before = static_cast<std::ptrdiff_t>(terminal.PresentedHistory().size());
    LookUp(Cp437(c.typed));
    if (!c.found) {
      terminal.AdvanceClock(1);  // the message is shown while the clock runs
      terminal.TypeKeys("x");
    }
    RunUntilScriptEnds(ViewRoster);
    const std::string shown = Cp437(c.shown);
    EXPECT_EQ(Cp437BytesToUtf8(RowSpan(console.Screen(), 5, 38, 37 + static_cast<int>(shown.size()))),
              Cp437BytesToUtf8(shown));
    const auto& history = terminal.PresentedHistory();
    EXPECT_EQ(std::any_of(history.begin() + before, history.end(),
                          [](const ScreenModel& screen) {
                            return screen.RowText(22).find("is not on the roster") != std::string::npos;
                          }),
              !c.found);
  }
}

// What is typed stays on its row, as long as a name; the keys past it sound
// the bell and are dropped.
TEST_F(RosterBrowserTest, TypedNameStopsAtTheLengthOfAName) {
  OpenThree();
  terminal.TypeKeys(kEnter);
  terminal.TypeText(std::string(60, 'w'));
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(console.Screen().RowText(5),
            std::string(6, ' ') + "         Player Name : " + std::string(25, 'w') + std::string(26, ' '));
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(terminal.BellCount(), 35);
}

// Names compare ignoring small and capital letters and accents, typed as a
// person types them: the name, or a surname that begins it, shows the
// player at once, without a tone or a message.
TEST_F(RosterBrowserTest, LookUpFindsThePlayerWithoutAMessage) {
  struct Case {
    std::string typed;  // UTF-8
    std::u32string_view shown;
  };
  const Case cases[] = {
      {"muller", U"MÜLLER, JONAS"},        {"MULLER, JONAS", U"MÜLLER, JONAS"},
      {"NÚÑEZ, SOFÍA", U"NúÑEZ, SOFíA"},   {"nunez", U"NúÑEZ, SOFíA"},
      {"o'brien", U"O'BRIEN, PAT"},        {"o’brien", U"O'BRIEN, PAT"},
      {"dvořák, tomáš", U"DVORAK, TOMAS"}, {"wójcik, łukasz", U"WóJCIK, LUKASZ"},
      {"smith", U"SMITH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WritePlayers(PlayerBytes("SMITH") + PlayerBytes(Cp437(U"O'BRIEN, PAT")) + PlayerBytes(Cp437(U"MÜLLER, JONAS")) +
                 PlayerBytes("DVORAK, TOMAS") + PlayerBytes(Cp437(U"NúÑEZ, SOFíA")) +
                 PlayerBytes(Cp437(U"WóJCIK, LUKASZ")) + PlayerBytes("SMITHSON"));
    Open();
    terminal.TypeKeys(kEnter);
    terminal.TypeUtf8(c.typed);
    terminal.TypeKeys(kEnter);
    const auto soundsBefore = terminal.Sounds().size();
    RunUntilScriptEnds(ViewRoster);
    const std::string shown = Cp437(c.shown);
    EXPECT_EQ(Cp437BytesToUtf8(RowSpan(console.Screen(), 5, 38, 62)), Cp437BytesToUtf8(shown + std::string(25 - shown.size(), ' ')));
    EXPECT_EQ(terminal.Sounds().size(), soundsBefore);
    EXPECT_FALSE(testing::AnyScreenShows(terminal.PresentedHistory(), 22, "is not on the roster"));
  }
}

TEST_F(RosterBrowserTest, PagingWrapsAroundBothWays) {
  OpenThree();
  LookUp("1");
  // A moment between keys lets each screen reach the terminal.
  for (const std::string& key : {kPgUp, kPgUp, kPgDn, kPgDn}) {
    terminal.AdvanceClock(0.1);
    terminal.TypeKeys(key);
  }
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(ShownName(), "ADAMS");
  // Every pass was shown: check the sequence of names the user saw.
  std::vector<std::string> seen;
  for (const ScreenModel& screen : terminal.PresentedHistory()) {
    std::string name = RowSpan(screen, 5, 38, 42);
    if (screen.RowText(21).find("<E>dit") != std::string::npos &&
        (seen.empty() || seen.back() != name)) {
      seen.push_back(name);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ADAMS", "SMITH", "JONES", "SMITH", "ADAMS"}));
}

TEST_F(RosterBrowserTest, OneRecordWrapsToItself) {
  WritePlayers(PlayerBytes("SOLO"));
  Open();
  LookUp("1");
  terminal.TypeKeys(kPgDn);
  terminal.TypeKeys(kPgUp);
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(RowSpan(console.Screen(), 5, 38, 41), "SOLO");
  EXPECT_EQ(RowSpan(console.Screen(), 4, 7, 32), "    Record Number: 1 of 1 ");
}

TEST_F(RosterBrowserTest, MarkAndUnmarkAreStoredInTheShownRecord) {
  OpenThree();
  LookUp("jones");
  terminal.TypeKeys("m");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(DataFile()[3 * 211 - 1], '*');
  EXPECT_EQ(DataFile()[211 - 1], ' ');
  EXPECT_NE(Row(19).find(">>> This Record is Marked for Deletion <<<"), std::string::npos);

  terminal.TypeKeys(kEnter);
  terminal.TypeText("jones");
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("U");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(DataFile(), PlayerBytes("SMITH", "1 Main St") + PlayerBytes("ADAMS", "2 Oak Ave") +
                            PlayerBytes("JONES", "3 Elm Rd"));
  EXPECT_EQ(Row(19), "");
}

TEST_F(RosterBrowserTest, EditAndSaveShowsTheStoredRecordAtOnce) {
  OpenThree();
  LookUp("adams");
  terminal.TypeKeys("e");
  terminal.TypeText("9 New St");
  terminal.TypeKeys(kPgDn);
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("S");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(DataFile().substr(211, 211), PlayerBytes("ADAMS", "9 New St"));
  EXPECT_EQ(RowSpan(console.Screen(), 6, 38, 45), "9 New St");
  EXPECT_EQ(RowSpan(console.Screen(), 2, 19, 61), "  V I E W    P L A Y E R    R E C O R D S  ");
}

// F then a text and Enter.
void TypeFind(HeadlessTerminal& terminal, const std::string& text) {
  terminal.TypeKeys("f");
  terminal.TypeText(text);
  terminal.TypeKeys(kEnter);
}

// F moves to the next player in name order (ADAMS, JONES, SMITH) after the
// one shown, wrapping round, who holds the text in any field. Going round
// past the last player is said over the player found.
TEST_F(RosterBrowserTest, FFindsTheNextPlayerHoldingTheText) {
  constexpr std::string_view kWentRound = "Search went round to the first record";
  struct Case {
    std::string shown;
    std::string text;
    std::string found;
    bool wentRound;
  };
  const Case cases[] = {
      {"adams", "elm", "JONES", false},    // the street, in small letters
      {"jones", "S", "SMITH", false},      // the next one holding it, not ADAMS
      {"smith", "oak", "ADAMS", true},     // wrapping round
      {"adams", "2 Oak", "ADAMS", true},   // only the one shown: it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + " " + c.text);
    terminal.AdvanceClock(1);  // past the tone of the case before
    OpenThree();
    LookUp(c.shown);
    TypeFind(terminal, c.text);
    RunUntilScriptEnds(ViewRoster);
    EXPECT_EQ(ShownName(), c.found);
    EXPECT_EQ(testing::AnyMessageBoxHolds({console.Screen()}, kWentRound), c.wentRound);
    EXPECT_EQ(Row(21) == std::string(15, ' ') + "<E>dit    <P>rint    <M>ark    <U>nmark    <F>ind", !c.wentRound);
  }
}

// F compares letters ignoring small and capital and accents, and offers the
// last text it looked for: Enter looks for it again from the next player,
// a character typed replaces it.
TEST_F(RosterBrowserTest, FForgivesAndRemembers) {
  const std::string players = PlayerBytes("ADAMS") + PlayerBytes(Cp437(U"MARTIN, JOSÉ"), "2 Oak Ave") +
                              PlayerBytes(Cp437(U"MÜLLER, JONAS"), Cp437(U"Mühlweg 3")) +
                              PlayerBytes(Cp437(U"NúÑEZ, SOFíA"), "9 Elm St");
  struct Case {
    std::string typed;  // after F, UTF-8
    std::u32string_view found;
  };
  const Case cases[] = {
      {"jose", U"MARTIN, JOSÉ"},     {"muller", U"MÜLLER, JONAS"}, {"MÜHL", U"MÜLLER, JONAS"},
      {"SOFÍA", U"NúÑEZ, SOFíA"},    {"nunez", U"NúÑEZ, SOFíA"},   {"oak", U"MARTIN, JOSÉ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WritePlayers(players);
    Open();
    terminal.AdvanceClock(1);  // past the tone of any case before
    LookUp("1");
    terminal.TypeKeys("f");
    terminal.TypeUtf8(c.typed + "\r");
    RunUntilScriptEnds(ViewRoster);
    EXPECT_EQ(Cp437BytesToUtf8(TrimTrailingBlanks(RowSpan(console.Screen(), 5, 38, 62))),
              Cp437BytesToUtf8(Cp437(c.found)));
  }

  WritePlayers(players);
  Open();
  const auto before = static_cast<std::ptrdiff_t>(terminal.PresentedHistory().size());
  LookUp("1");
  TypeFind(terminal, "jose");
  terminal.TypeKeys("f");
  terminal.AdvanceClock(0.1);  // the prompt reaches the terminal
  terminal.TypeKeys(kEnter);   // the only one holding it: round to it again
  terminal.AdvanceClock(1);    // past the message's tone
  terminal.TypeKeys("x");      // answers it
  terminal.TypeKeys("f");
  terminal.TypeText("elm\r");  // the first character replaces the text offered
  RunUntilScriptEnds(ViewRoster);
  const std::vector<ScreenModel> shown(terminal.PresentedHistory().begin() + before, terminal.PresentedHistory().end());
  const auto atMartin = [](const ScreenModel& screen) { return RowSpan(screen, 5, 38, 43) == "MARTIN"; };
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const ScreenModel& screen) {
    return atMartin(screen) && RowSpan(screen, 22, 12, 22) == "Find: jose ";
  }));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const ScreenModel& screen) {
    return atMartin(screen) && testing::AnyMessageBoxHolds({screen}, "Search went round to the first record");
  }));
  EXPECT_EQ(RowSpan(console.Screen(), 5, 38, 42), Cp437(U"NúÑEZ"));
}

TEST_F(RosterBrowserTest, FSaysWhenNoPlayerHoldsTheText) {
  OpenThree();
  LookUp("jones");
  TypeFind(terminal, "catcher");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(RowSpan(console.Screen(), 22, 29, 51), "CATCHER is in no record");
  terminal.AdvanceClock(1);  // the first message's tone is over
  OpenThree();
  LookUp("jones");
  TypeFind(terminal, "catcher");
  terminal.AdvanceClock(1);  // past the message's tone
  terminal.TypeKeys("x");  // answers the message
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(ShownName(), "JONES");
}

// E then Up reaches the name: a new name is stored in the player's own
// record, the index sorted again and the browser stays on the player.
TEST_F(RosterBrowserTest, RenamedPlayerStaysShownAndIsFoundUnderTheNewName) {
  OpenThree();
  const std::string before = DataFile();
  LookUp("adams");
  terminal.TypeKeys("e");
  terminal.TypeKeys(std::string(kUpKey));
  terminal.TypeText("zed");
  terminal.TypeKeys(kPgDn);
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("s");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(DataFile(), before.substr(0, 211) + PlayerBytes("ZED", "2 Oak Ave") + before.substr(422));
  EXPECT_EQ(ShownName(), "ZED  ");
  EXPECT_EQ(RecordLine(), std::string(10, ' ') + "Record Number: 3 of 3");
  LookUp("zed");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(RecordLine(), std::string(10, ' ') + "Record Number: 3 of 3");
}

// A name the form would refuse for a new player is refused, and the name
// field gets the player's own name back.
TEST_F(RosterBrowserTest, RenameIsRefusedAsANewPlayersNameWouldBe) {
  const std::string end(kEndKey), backspace(kBackspaceKey);
  struct Case {
    std::vector<std::string> keys;
    std::string message;
  };
  const Case cases[] = {
      {{"s", "m", "i", "t", "h"}, "Player Name exists - duplicates are not allowed"},
      {{" ", "x"}, "A space is not allowed as the first character"},
      {{end, backspace, backspace, backspace, backspace, backspace}, "You MUST enter a Key Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    OpenThree();
    const std::string before = DataFile();
    LookUp("adams");
    terminal.TypeKeys("e");
    terminal.TypeKeys(std::string(kUpKey));
    for (const std::string& key : c.keys) terminal.TypeKeys(key);
    terminal.TypeKeys(kEnter);
    terminal.AdvanceClock(1);  // the message is shown while the clock runs
    terminal.TypeKeys("x");    // and answered
    RunUntilScriptEnds(ViewRoster);
    const auto& shown = terminal.PresentedHistory();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const ScreenModel& screen) {
      return screen.RowText(22).find(c.message) != std::string::npos;
    }));
    EXPECT_EQ(RowSpan(console.Screen(), 5, 38, 42), "ADAMS");
    EXPECT_EQ(console.Screen().At(5, 38).background, 7);  // the name again
    EXPECT_NE(Row(21).find("Previous"), std::string::npos);  // the help is back
    EXPECT_EQ(DataFile(), before);
  }
}

TEST_F(RosterBrowserTest, RecordNumberLineLeavesNothingBehind) {
  std::string bytes;
  for (int i = 1; i <= 12; ++i) bytes += PlayerBytes("P" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  WritePlayers(bytes);
  Open();
  console.LocateCursor(4, 7);
  console.PutText(std::string(69, 'x'), false);
  LookUp("P12");
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(RowSpan(console.Screen(), 4, 7, 75), "    Record Number: 12 of 12 " + std::string(41, ' '));
}

TEST_F(RosterBrowserTest, OtherKeyGivesTheMessageAndKeepsThePosition) {
  OpenThree();
  LookUp("jones");
  terminal.TypeKeys("x");
  terminal.AdvanceClock(1);  // past the message's tone
  terminal.TypeKeys("x");  // answers the message
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(ShownName(), "JONES");
  bool messageShown = false;
  for (const ScreenModel& screen : terminal.PresentedHistory()) {
    messageShown |= screen.RowText(22).find("Press <E>, <P>, <M>, <U>, <F>, <PgUp>, <PgDn>, or <Esc>") !=
                    std::string::npos;
  }
  EXPECT_TRUE(messageShown);
}

TEST_F(RosterBrowserTest, EmptyNameAndEmptyFileGiveMessages) {
  struct Case {
    std::string players;
    std::string typed;
    std::string message;
  };
  for (const Case& c : {Case{"", "1", "There are no records in the ClubdexM.Dat file"},
                        Case{"", "SMITH", "There are no records in the ClubdexM.Dat file"},
                        Case{PlayerBytes("SMITH"), "", "You MUST enter a Team Name or 1"}}) {
    SCOPED_TRACE(c.message);
    WritePlayers(c.players);
    Open();
    terminal.AdvanceClock(1);  // past the tone of the case before
    LookUp(c.typed);
    RunUntilScriptEnds(ViewRoster);
    EXPECT_NE(ShownRow(22).find(c.message), std::string::npos) << ShownRow(22);
  }
}

TEST_F(RosterBrowserTest, NameNotFoundAfterAFullListingShowsTheNearestName) {
  OpenThree();
  terminal.TypeKeys(kEnter);  // a full listing first
  terminal.AdvanceClock(1);   // no key while it prints
  terminal.TypeKeys("k");
  PrintRosterList(*state);
  LookUp("NOBODY");
  terminal.AdvanceClock(1);  // past the message's tone
  terminal.TypeKeys("x");  // for the message
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(ShownName(), "SMITH");
}

TEST_F(RosterBrowserTest, SameNameTwiceShowsEachRecordOnce) {
  WritePlayers(PlayerBytes("TWIN", "first") + PlayerBytes("TWIN", "second"));
  Open();
  LookUp("1");
  terminal.TypeKeys("m");
  terminal.TypeKeys(kPgDn);
  RunUntilScriptEnds(ViewRoster);
  EXPECT_EQ(RowSpan(console.Screen(), 6, 38, 43), "second");
  EXPECT_EQ(DataFile(), PlayerBytes("TWIN", "first", '*') + PlayerBytes("TWIN", "second"));
}

TEST_F(RosterBrowserTest, PrintsOneRecordInSeventeenLines) {
  WritePlayers(PlayerBytes("ADAMS", "2 Oak Ave"));
  Open();
  LookUp("1");
  terminal.TypeKeys("p");
  RunUntilScriptEnds(ViewRoster);
  std::vector<std::string> lines = PrintedLines();
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], " " + std::string(75, '-'));
  EXPECT_EQ(lines[1], "          |  PRINTING AN INDIVIDUAL PLAYER'S RECORD  |");
  EXPECT_EQ(lines[2], " " + std::string(75, '-'));
  EXPECT_EQ(lines[3], std::string(9, ' ') + "               Player Name: ADAMS" + std::string(20, ' '));
  EXPECT_EQ(lines[4], std::string(9, ' ') + "            Street Address: 2 Oak Ave" + std::string(16, ' '));
  EXPECT_EQ(lines[13], std::string(9, ' ') + "     Physical Restrictions: " + std::string(30, ' '));
  EXPECT_EQ(lines[14], std::string(9, ' ') + std::string(65, '-'));
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[16], "");
  EXPECT_EQ(printer.FinishedJobs(), 1);
}

}  // namespace
}  // namespace clubdex
