#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommentViewer.h"
#include "CommentsFixture.h"
#include "CommentsProgram.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PrinterPorts.h"
#include "TestSupport.h"

namespace clubdex::testing {
namespace {

const std::string kEnter(kEnterKey);
const std::string kUp(kUpKey), kPgUp(kPgUpKey), kPgDn(kPgDnKey);

// In a key list: a pause past a message's tone, which drops the keys typed
// while it sounds.
const std::string kPastTheTone = "(pause)";

// The whole program headless: from the menu into the viewer, a name typed at
// the look-up, then the given keys.
class CommentViewerTest : public testing::CommentsProgramTest {
 protected:
  CommentViewerTest() {
    // In the file in this order; in name order ADAMS, JONES, SMITH.
    testing::WriteFileBytes(dir / "ClubdexC.Dat", Comment("SMITH", "1/1/91", "smith line") +
                                                      Comment("JONES", "2/2/91", "jones line") +
                                                      Comment("ADAMS", "3/3/91", "adams line"));
  }

  const ScreenModel& View(const std::string& typed, const std::vector<std::string>& keys) {
    run.emplace();
    for (const std::string& key : {std::string(" "), std::string("2"), kEnter}) run->TypeKeys(key);
    run->TypeText(typed);
    run->TypeKeys(kEnter);
    for (const std::string& key : keys) {
      if (key == kPastTheTone) {
        run->AdvanceClock(1);
      } else {
        run->TypeKeys(key);
      }
    }
    RunUntilTheKeysRunOut(*run);
    return run->Presented();
  }

  std::optional<HeadlessTerminal> run;
};

// The record read by a look-up or a paging key is shown with its number and
// the command lines at once: the first key pressed acts. Row 4 holds the
// whole date and, after it, the record number line.
TEST_F(CommentViewerTest, LookUpThenEveryKeyActsInNameOrderWithWrapAround) {
  struct Case {
    const char* what;
    std::string typed;
    std::vector<std::string> keys;
    std::string date;
    std::string number;
    std::string name;
  };
  const Case cases[] = {
      {"look-up", "jones", {}, "2/2/91", "2 of 3", "JONES"},
      {"PgDn", "jones", {kPgDn}, "1/1/91", "3 of 3", "SMITH"},
      {"PgDn wraps", "jones", {kPgDn, kPgDn}, "3/3/91", "1 of 3", "ADAMS"},
      {"PgUp wraps back", "jones", {kPgDn, kPgDn, kPgUp}, "1/1/91", "3 of 3", "SMITH"},
      {"1 is the first", "1", {}, "3/3/91", "1 of 3", "ADAMS"},
      {"trailing blank", "jones ", {}, "2/2/91", "2 of 3", "JONES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenModel& s = View(c.typed, c.keys);
    EXPECT_EQ(RowSpan(s, 4, 2, 36), Padded(c.date, 9) + "    Record Number: " + c.number + " ");
    EXPECT_EQ(RowSpan(s, 5, 2, 26), Padded(c.name, 25));
  }
}

// A date as long as its field stays whole beside the number line.
TEST_F(CommentViewerTest, RecordNumberLineStartsAfterTheWholeDate) {
  testing::WriteFileBytes(dir / "ClubdexC.Dat", Comment("NGUYEN, BAO", "12/13/202", "two hits"));
  const ScreenModel& s = View("1", {});
  EXPECT_EQ(RowSpan(s, 4, 1, 80), "\xBA" "12/13/202    Record Number: 1 of 1 " + std::string(43, ' ') + "\xBA");
}

TEST_F(CommentViewerTest, BrowsingScreenCommandRows) {
  const ScreenModel& s = View("jones", {});
  EXPECT_EQ(RowSpan(s, 6, 2, 11), "jones line");
  EXPECT_EQ(TrimmedRow(s, 21), std::string(26, ' ') + "<E>dit    <P>rint    <F>ind");
  EXPECT_EQ(TrimmedRow(s, 22),
            std::string(13, ' ') + "<PgUp> for Previous record     <PgDn> for Next record");
  EXPECT_EQ(TrimmedRow(s, 23), std::string(21, ' ') + "Press <Esc> to return to the Main Menu");
}

TEST_F(CommentViewerTest, LookUpRefusals) {
  struct Case {
    std::string stored;
    std::string typed;
    std::string message;
  };
  const Case cases[] = {
      {Comment("JONES", "2/2/91", "jones line"), "", "You MUST enter a Player Name or 1"},
      {"", "jones", "That Key Name was not Found"},  // an empty file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.typed + "'");
    testing::WriteFileBytes(dir / "ClubdexC.Dat", c.stored);
    EXPECT_EQ(
        TrimmedRow(View(c.typed, {}), 22).substr(9),
        "\xB3" + Padded(std::string((60 - c.message.size()) / 2, ' ') + c.message, 60) + "\xB3");
  }
}

// Names compare ignoring small and capital letters and accents, typed as a
// person types them: the name, or a surname that begins it, shows the
// record at once, without a tone or a message. A text that no name begins
// with is said so, all of it, and the nearest name is shown.
TEST_F(CommentViewerTest, LookUpFindsTheNameOrItsStartOrShowsTheNearest) {
  testing::WriteFileBytes(dir / "ClubdexC.Dat",
                          Comment("SMITH", "1/1/91", "a") + Comment(Cp437(U"O'BRIEN, PAT"), "1/1/91", "b") +
                              Comment(Cp437(U"MÜLLER, JONAS"), "1/1/91", "c") +
                              Comment("DVORAK, TOMAS", "1/1/91", "d") +
                              Comment(Cp437(U"NúÑEZ, SOFíA"), "1/1/91", "e") +
                              Comment(Cp437(U"WóJCIK, LUKASZ"), "1/1/91", "f"));
  struct Case {
    std::string typed;  // UTF-8
    std::u32string_view shown;
    std::string message;  // none when found
  };
  const Case cases[] = {
      {"muller", U"MÜLLER, JONAS", ""},
      {"MULLER, JONAS", U"MÜLLER, JONAS", ""},
      {"NÚÑEZ, SOFÍA", U"NúÑEZ, SOFíA", ""},
      {"nunez", U"NúÑEZ, SOFíA", ""},
      {"o'brien", U"O'BRIEN, PAT", ""},
      {"dvořák, tomáš", U"DVORAK, TOMAS", ""},
      {"wójcik, łukasz", U"WóJCIK, LUKASZ", ""},
      {"kent", U"MÜLLER, JONAS", "KENT has no comments - the nearest name is shown"},
      {"van der berg, karoline", U"WóJCIK, LUKASZ",
       "VAN DER BERG, KAROLINE has no comments - the nearest name is shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    run.emplace();
    for (const std::string& key : {std::string(" "), std::string("2"), kEnter}) run->TypeKeys(key);
    run->TypeUtf8(c.typed + "\r");
    if (!c.message.empty()) {
      run->AdvanceClock(1);  // the message is shown while the clock runs
      run->TypeKeys("x");    // and answered
    }
    RunUntilTheKeysRunOut(*run);
    EXPECT_EQ(Cp437BytesToUtf8(RowSpan(run->Presented(), 5, 2, 26)), Cp437BytesToUtf8(Padded(Cp437(c.shown), 25)));
    EXPECT_EQ(testing::AnyMessageBoxHolds(run->PresentedHistory(), c.message), !c.message.empty());
    EXPECT_EQ(run->Sounds().empty(), c.message.empty());
  }
}

// The message names only the keys that act here; then the same record.
TEST_F(CommentViewerTest, OtherKeyGivesTheMessageThenTheSameRecordAgain) {
  EXPECT_EQ(RowSpan(View("jones", {"m"}), 22, 18, 62), "Press <E>, <P>, <F>, <PgUp>, <PgDn>, or <Esc>");
  const ScreenModel& s = View("jones", {"m", kPastTheTone, "x"});
  EXPECT_EQ(RowSpan(s, 4, 2, 36), "2/2/91       Record Number: 2 of 3 ");
  EXPECT_EQ(RowSpan(s, 5, 2, 26), Padded("JONES", 25));
}

// E edits the record shown, its date first, and writes it over itself:
// every other byte of the file stays, and browsing goes on at the record.
TEST_F(CommentViewerTest, EEditsTheRecordShownInItsOwnPlace) {
  const std::string before = testing::ReadFileBytes(dir / "ClubdexC.Dat");
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after E, up to the confirmation
    std::string answer;
    std::string jones;
    std::string row4;
  };
  const Case cases[] = {
      {"a second line",
       {kEnter, "t", "w", "o", kPgDn, kEnter},  // from the date to the first empty line
       "y",
       Comment("JONES", "2/2/91", "jones line").substr(0, 104) + Padded("two", 70) + std::string(11 * 70, ' '),
       "2/2/91       Record Number: 2 of 3 "},
      {"a new date", {"9", kEnter, kPgDn, kEnter}, "y", Comment("JONES", "9", "jones line"),
       "9            Record Number: 2 of 3 "},
      {"N stores nothing", {"9", kEnter, kPgDn, kEnter}, "n", Comment("JONES", "2/2/91", "jones line"),
       "2/2/91       Record Number: 2 of 3 "},
      {"a new name, sorted", {kUp, "z", "e", "d", kEnter, kPgDn, kEnter}, "y",
       Comment("ZED", "2/2/91", "jones line"), "2/2/91       Record Number: 3 of 3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteFileBytes(dir / "ClubdexC.Dat", before);
    std::vector<std::string> keys{"e"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back(c.answer);
    const ScreenModel& s = View("jones", keys);
    EXPECT_EQ(testing::ReadFileBytes(dir / "ClubdexC.Dat"),
              before.substr(0, 944) + c.jones + before.substr(2 * 944));
    EXPECT_EQ(RowSpan(s, 4, 2, 36), c.row4);
    EXPECT_EQ(RowSpan(s, 5, 2, 26), c.jones.substr(0, 25));
    EXPECT_EQ(RowSpan(s, 2, 19, 61), "  V I E W   M A N A G E R  C O M M E N T S ");
  }
}

// Another record's name is refused, and the name field gets the record's own
// name back.
TEST_F(CommentViewerTest, ANameOfAnotherRecordIsRefused) {
  const std::string before = testing::ReadFileBytes(dir / "ClubdexC.Dat");
  const ScreenModel& refused = View("jones", {"e", kUp, "s", "m", "i", "t", "h", kEnter});
  EXPECT_EQ(RowSpan(refused, 22, 15, 65), "Player name exists, duplicate names are not allowed");
  const ScreenModel& s = View("jones", {"e", kUp, "s", "m", "i", "t", "h", kEnter, kPastTheTone, "x"});
  EXPECT_EQ(RowSpan(s, 5, 37, 61), Padded("JONES", 25));
  EXPECT_EQ(s.At(5, 37).background, 7);  // the name again
  EXPECT_EQ(testing::ReadFileBytes(dir / "ClubdexC.Dat"), before);
}

// F then a text and Enter.
std::vector<std::string> Find(const std::string& text) {
  std::vector<std::string> keys{"f"};
  for (char c : text) keys.emplace_back(1, c);
  keys.push_back(kEnter);
  return keys;
}

// From JONES (2 of 3) F moves to the next record in name order holding the
// text in any field, in capitals or not, wrapping round to JONES itself.
TEST_F(CommentViewerTest, FFindsTheNextRecordHoldingTheText) {
  struct Case {
    std::string text;
    std::string name;
    std::string number;
  };
  const Case cases[] = {
      {"LINE", "SMITH", "3 of 3"},  // a comment line, after JONES
      {"adams l", "ADAMS", "1 of 3"},  // wrapping round
      {"3/3", "ADAMS", "1 of 3"},   // the date
      {"one", "JONES", "2 of 3"},   // its own name only: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ScreenModel& s = View("jones", Find(c.text));
    EXPECT_EQ(RowSpan(s, 5, 2, 26), Padded(c.name, 25));
    EXPECT_EQ(RowSpan(s, 4, 15, 35), "Record Number: " + c.number);
    EXPECT_EQ(TrimmedRow(s, 22).find("is in no record"), std::string::npos);
  }
}

TEST_F(CommentViewerTest, FSaysWhenNoRecordHoldsTheText) {
  const ScreenModel& asked = View("jones", {"f", "x"});
  EXPECT_EQ(RowSpan(asked, 22, 10, 18), "\xB3 Find: x");
  EXPECT_EQ(RowSpan(asked, 23, 21, 59), " Type a text to find and press <Enter> ");
  EXPECT_EQ(RowSpan(View("jones", Find("catcher")), 22, 29, 51), "CATCHER is in no record");
  const ScreenModel& s = View("jones", [] {
    std::vector<std::string> keys = Find("catcher");
    keys.push_back("x");  // answers the message
    return keys;
  }());
  EXPECT_EQ(RowSpan(s, 5, 2, 26), Padded("JONES", 25));
  const ScreenModel& nothingTyped = View("jones", Find(""));
  EXPECT_EQ(RowSpan(nothingTyped, 5, 2, 26), Padded("JONES", 25));
  EXPECT_EQ(TrimmedRow(nothingTyped, 22),
            std::string(13, ' ') + "<PgUp> for Previous record     <PgDn> for Next record");
}

TEST_F(CommentViewerTest, PrintSendsFifteenLinesAndShowsThePosition) {
  const ScreenModel& s = View("smith", {"p"});
  std::string expected =
      "1/1/91   \r\n" + Padded("SMITH", 25) + "\r\n" + Padded("smith line", 70) + "\r\n";
  for (int line = 2; line <= 13; ++line) expected += std::string(70, ' ') + "\r\n";
  EXPECT_EQ(port.Bytes(), expected);
  EXPECT_EQ(port.FinishedJobs(), 1);
  bool messageShown = false;
  for (const ScreenModel& screen : run->PresentedHistory()) {
    messageShown |= TrimmedRow(screen, 23) == std::string(28, ' ') + "Printing record number 3";
  }
  EXPECT_TRUE(messageShown);
  EXPECT_EQ(RowSpan(s, 5, 2, 26), Padded("SMITH", 25));  // shown again
}

// Mended: each of two records with one name is met at its own position.
TEST_F(CommentViewerTest, TwoRecordsWithOneNameAreEachShown) {
  testing::WriteFileBytes(dir / "ClubdexC.Dat", Comment("SMITH", "1/1/91", "first") +
                                                    Comment("SMITH", "2/2/91", "second"));
  const ScreenModel& first = View("1", {});
  EXPECT_EQ(RowSpan(first, 4, 2, 36), "1/1/91       Record Number: 1 of 2 ");
  EXPECT_EQ(RowSpan(first, 6, 2, 7), "first ");
  const ScreenModel& second = View("1", {kPgDn});
  EXPECT_EQ(RowSpan(second, 4, 2, 36), "2/2/91       Record Number: 2 of 2 ");
  EXPECT_EQ(RowSpan(second, 6, 2, 7), "second");
}

// Mended for PgUp: with no records the position stays at 1 either way.
TEST_F(CommentViewerTest, EmptyFileBrowsesNothingAtPositionOne) {
  testing::WriteFileBytes(dir / "ClubdexC.Dat", "");
  const std::vector<std::vector<std::string>> keySequences = {
      {}, {kPgDn}, {kPgUp}, {kPgUp, kPgUp}, {kPgUp, kPgDn}};
  for (const std::vector<std::string>& keys : keySequences) {
    SCOPED_TRACE(keys.size());
    const ScreenModel& s = View("1", keys);
    EXPECT_EQ(RowSpan(s, 4, 11, 36), "    Record Number: 1 of 0 ");
    EXPECT_EQ(RowSpan(s, 5, 7, 32), "             PlayerName: 1");  // no record drawn
  }
  EXPECT_EQ(RowSpan(View("1", {kPgUp, std::string(kEscKey)}), 4, 16, 65),
            "There are 0 records in the Manager's comments file");
}

TEST_F(CommentViewerTest, PrintWithAnEmptyFilePrintsNothingAndSaysSo) {
  testing::WriteFileBytes(dir / "ClubdexC.Dat", "");
  const ScreenModel& s = View("1", {"p"});
  EXPECT_EQ(port.Bytes(), "");
  EXPECT_EQ(port.FinishedJobs(), 0);
  EXPECT_EQ(RowSpan(s, 22, 26, 54), "There are no records to print");
}

// What is typed stays on its row, as long as a name; the keys past it sound
// the bell and are dropped.
TEST_F(CommentViewerTest, TypedNameStopsAtTheLengthOfAName) {
  run.emplace();
  for (const std::string& key : {std::string(" "), std::string("2"), kEnter}) run->TypeKeys(key);
  run->TypeText(std::string(60, 'w'));
  Console console(*run);
  EXPECT_THROW(RunCommentsProgram(console, options), ScriptExhausted);
  EXPECT_EQ(run->Presented().RowText(5), "\xBA" + std::string(5, ' ') + "             PlayerName: " +
                                             std::string(25, 'w') + std::string(23, ' ') + "\xBA");
  EXPECT_EQ(run->BellCount(), 35);
}

}  // namespace
}  // namespace clubdex::testing
