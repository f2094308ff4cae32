// A season of corrections through the built programs: comments added to a
// stored record, texts found in any field, names corrected, the first key
// acting, and an abandoned entry stored whole.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"
#include "StoredRecords.h"

namespace clubdex::e2e {
namespace {

using testing::Padded;

// A player with a street and a home phone, the other fields blank.
std::string Player(const std::string& name, const std::string& street, const std::string& phone) {
  return Padded(Padded(Padded(name, 25) + street, 75) + phone, 211);
}

// A comment record with its first lines.
std::string Comment(const std::string& name, const std::string& date,
                    const std::vector<std::string>& lines) {
  std::string bytes = Padded(name, 25) + Padded(date, 9);
  for (std::size_t line = 0; line < 13; ++line) bytes += Padded(line < lines.size() ? lines[line] : "", 70);
  return bytes;
}

int PrintedLines(const std::string& printed) {
  int lines = 0;
  for (std::size_t at = 0; (at = printed.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines;
}

class CorrectionsE2E : public ::testing::Test {
 protected:
  void StartAtMenu(const std::string& program, std::string_view menuTitle) {
    session.emplace(PtyOptions{.program = program, .workDir = dir.Path()});
    ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
    session->Send(" ");
    ASSERT_TRUE(session->WaitForRow(2, menuTitle));
  }
  void StartRoster() { StartAtMenu(kClubdexM, "C L U B D E X   M E N U"); }
  void StartComments() { StartAtMenu(kClubdexC, "M A N A G E R S  C O M M E N T S  M E N U"); }

  // From the menu, the viewer at the record of a typed name.
  void LookUp(std::string_view menuKey, std::string_view prompt, const std::string& name,
              std::string_view recordNumber) {
    PtySession& s = *session;
    s.Send(menuKey);
    ASSERT_TRUE(s.WaitForRow(5, "Press <Esc> to return to Main Menu"));
    s.Send(Keys::Enter);
    ASSERT_TRUE(s.WaitForRow(5, prompt));
    s.Send(name);
    s.Send(Keys::Enter);
    ASSERT_TRUE(s.WaitForRow(4, recordNumber));
  }

  void Find(const std::string& text) {
    session->Send("f");
    ASSERT_TRUE(session->WaitForRow(22, "Find:"));
    session->Send(text);
    session->Send(Keys::Enter);
  }

  // From a viewer to the menu, and out; a key ends the farewell.
  void Quit() {
    session->Send(Keys::Esc);
    ASSERT_TRUE(session->WaitForRow(4, "There are"));
    session->Send(Keys::Esc);
    ASSERT_TRUE(session->WaitForRow(12, " Thank you for using Clubdex "));
    session->Send(" ");
    EXPECT_EQ(session->WaitForExit(Millis{1000}), ExitStatus::Exited(0));
  }

  TempDir dir;
  std::optional<PtySession> session;
};

// The second game's comment goes into NGUYEN's record by the form, the third
// by E in the viewer: that record changes in its place, no other byte does.
TEST_F(CorrectionsE2E, CommentsAreAddedToAStoredRecordByTheFormAndByE) {
  const std::string alvarez = Comment("ALVAREZ, MARIA", "12/06", {"Steady at first base"});
  const std::string smith = Comment("SMITH, JO", "12/06", {"Quick"});
  WriteFileBytes(dir.Path() / "ClubdexC.Dat",
                 alvarez + Comment("NGUYEN, BAO", "12/06", {"Game 1: good catch"}) + smith);
  ASSERT_NO_FATAL_FAILURE(StartComments());
  PtySession& s = *session;
  s.Send("m");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Enter Date:?"));
  s.Send("12/13\r");
  ASSERT_TRUE(s.WaitForRow(5, "Player Name:"));
  s.Send("nguyen, bao\r");
  ASSERT_TRUE(s.WaitForRow(7, "Game 1: good catch"));
  s.Send("Game 2: two hits");  // on line 2, where the record opened
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put into file? (Y/N)"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(4, "There are 3 records in the Manager's comments file"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexC.Dat"),
            alvarez + Comment("NGUYEN, BAO", "12/13", {"Game 1: good catch", "Game 2: two hits"}) + smith);

  ASSERT_NO_FATAL_FAILURE(LookUp("2", "PlayerName:", "nguyen, bao", "Record Number: 2 of 3"));
  s.Send("e");
  ASSERT_TRUE(s.WaitForRow(4, "Editing of text while entering is permitted"));
  s.Send("12/20");  // the date comes first and takes the first key
  s.Send("\r");  // on to line 3, the first empty one
  s.Send("Game 3: caught a fly");
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "(Y/N)"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(8, "Game 3: caught a fly"));
  ASSERT_TRUE(s.WaitForRow(4, "12/20        Record Number: 2 of 3"));
  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexC.Dat"),
            alvarez +
                Comment("NGUYEN, BAO", "12/20",
                        {"Game 1: good catch", "Game 2: two hits", "Game 3: caught a fly"}) +
                smith);
}

// F finds a word of a comment line, and P prints the record found at the
// first press; a word in no record is said so.
TEST_F(CorrectionsE2E, CommentsViewerFindsAWordAndPrintsAtTheFirstPress) {
  WriteFileBytes(dir.Path() / "ClubdexC.Dat",
                 Comment("ALVAREZ, MARIA", "12/06", {"Steady at first base"}) +
                     Comment("NGUYEN, BAO", "12/13", {"Game 1: good catch"}));
  ASSERT_NO_FATAL_FAILURE(StartComments());
  PtySession& s = *session;
  ASSERT_NO_FATAL_FAILURE(LookUp("d", "PlayerName:", "1", "12/06        Record Number: 1 of 2"));
  ASSERT_NO_FATAL_FAILURE(Find("CATCH"));
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 2 of 2"));
  ASSERT_TRUE(s.WaitForRow(21, "<E>dit    <P>rint    <F>ind"));
  s.Send("p");
  ASSERT_TRUE(s.WaitUntil([&] { return PrintedLines(ReadFileBytes(dir.Path() / "PRINTER.TXT")) == 15; },
                          "15 printed lines"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "PRINTER.TXT").substr(0, 38), "12/13    \r\nNGUYEN, BAO              \r\n");
  ASSERT_NO_FATAL_FAILURE(Find("bunt"));
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(s, "BUNT is in no record"));
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 2 of 2"));
  ASSERT_NO_FATAL_FAILURE(Quit());
}

// F finds a player by a phone number after the one shown, wrapping round
// with a word that it did, and says when no player holds the text.
TEST_F(CorrectionsE2E, RosterBrowserFindsByPhoneNumberAndWraps) {
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("SMITH", "1 Main St", "217-555-0190") +
                                                  Player("ADAMS", "2 Oak Ave", "217-555-0101") +
                                                  Player("JONES", "3 Elm Rd", "217-555-0148"));
  ASSERT_NO_FATAL_FAILURE(StartRoster());
  PtySession& s = *session;
  ASSERT_NO_FATAL_FAILURE(LookUp("2", "Player Name :", "jones", "Record Number: 2 of 3"));
  ASSERT_NO_FATAL_FAILURE(Find("0190"));
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 3 of 3"));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Text(5, 38, 5) == "SMITH"; }, "SMITH shown"));
  ASSERT_NO_FATAL_FAILURE(Find("555-0101"));
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 1 of 3"));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Text(5, 38, 5) == "ADAMS"; }, "ADAMS shown"));
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(s, "Search went round to the first record"));
  ASSERT_NO_FATAL_FAILURE(Find("0199"));
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(s, "0199 is in no record"));
  ASSERT_TRUE(s.WaitForRow(21, "<F>ind"));
  ASSERT_TRUE(s.WaitUntil([&] { return s.Text(5, 38, 5) == "ADAMS"; }, "ADAMS shown"));
  ASSERT_NO_FATAL_FAILURE(Quit());
}

// A renamed player is stored in place, shown at the new name's position and
// found under it; another player's name is refused.
TEST_F(CorrectionsE2E, RenamedPlayerIsFoundUnderTheNewNameAndAnotherNameIsRefused) {
  const std::string jones = Player("JONES", "3 Elm Rd", "217-555-0148");
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("ADAMS", "2 Oak Ave", "217-555-0101") + jones);
  ASSERT_NO_FATAL_FAILURE(StartRoster());
  PtySession& s = *session;
  ASSERT_NO_FATAL_FAILURE(LookUp("2", "Player Name :", "adams", "Record Number: 1 of 2"));
  s.Send("e");
  ASSERT_TRUE(s.WaitForRow(2, "E D I T   T E A M   R E C O R D S"));
  s.Send(Keys::Up);
  s.Send("Zamora, Ana");
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(21, "Press <S> to save this record as shown"));
  s.Send("s");
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 2 of 2"));
  ASSERT_TRUE(s.WaitForRow(5, "ZAMORA, ANA"));
  const std::string zamora = Player("ZAMORA, ANA", "2 Oak Ave", "217-555-0101");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), zamora + jones);

  s.Send("e");
  ASSERT_TRUE(s.WaitForRow(2, "E D I T   T E A M   R E C O R D S"));
  s.Send(Keys::Up);
  s.Send("jones\r");
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(s, "Player Name exists - duplicates are not allowed"));
  ASSERT_TRUE(s.WaitForRow(5, "ZAMORA, ANA"));
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(21, "Press <S> to save this record as shown"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(21, "<E>dit"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_NO_FATAL_FAILURE(LookUp("2", "Player Name :", "zamora, ana", "Record Number: 2 of 2"));
  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), zamora + jones);
}

// N at the question, then Enter, PgDn and Enter: every field of the
// abandoned entry is shown again and stored.
TEST_F(CorrectionsE2E, AbandonedEntryIsStoredWholeAfterNEnterPgDnEnter) {
  ASSERT_NO_FATAL_FAILURE(StartRoster());
  PtySession& s = *session;
  s.Send("1");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to add or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "PlayerName:"));
  s.Send("nguyen, bao\r14 Birch Lane\rSpringfield IL\r217-555-0148\r11 4ft9 78lb\rLan Nguyen\r"
         "217-555-0190\rCatcher\r03/02/26\r02/20/26\rNone\r");
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put in file?"));
  s.Send("n");
  // Row 12 held "Catcher" before N as well, and a screen may reach the
  // terminal in parts: the start screen counts as shown once it has cleared
  // the entry, and the form again once it shows the entry with its help.
  ASSERT_TRUE(s.WaitUntil(
      [&] {
        return s.Row(4).find("Press <Enter> to add or edit a record") != std::string::npos &&
               s.Row(12).find("Catcher") == std::string::npos;
      },
      "the start screen without the abandoned entry"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitUntil(
      [&] { return s.Row(12).find("Catcher") != std::string::npos && s.Row(21).find("<Enter> Next") != std::string::npos; },
      "the form with the abandoned entry's texts"));
  EXPECT_EQ(s.Text(8, 38, 12), "217-555-0148");
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put in file?"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to add or edit a record"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(4, "There are 1 records in the ClubdexM.Dat file"));
  ASSERT_NO_FATAL_FAILURE(LookUp("2", "Player Name :", "1", "Record Number: 1 of 1"));
  ASSERT_NO_FATAL_FAILURE(Quit());
  const std::string stored = Padded("NGUYEN, BAO", 25) + Padded("14 Birch Lane", 25) +
                             Padded("Springfield IL", 25) + "217-555-0148" + Padded("11 4ft9 78lb", 20) +
                             Padded("Lan Nguyen", 25) + "217-555-0190" + Padded("Catcher", 20) +
                             "03/02/26" + "02/20/26" + Padded("None", 30) + " ";
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), stored);
}

}  // namespace
}  // namespace clubdex::e2e
