#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace clubdex::e2e {
namespace {

std::string Player(const std::string& name) {
  std::string record = name;
  record.resize(211, ' ');
  return record;
}

std::string Repeat(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// The roster program started in a fresh folder, at its welcome screen.
class RosterProgramE2E : public ::testing::Test {
 protected:
  void Start() { session.emplace(PtyOptions{.program = kClubdexM, .workDir = dir.Path()}); }

  void StartAtMenu() {
    Start();
    ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
    session->Send(" ");
    ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  }

  void ExpectSaneTerminalAfterExit() {
    termios modes = session->TtyModes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_FALSE(session->AltScreen());
    EXPECT_TRUE(session->Cursor().visible);
  }

  TempDir dir;
  std::optional<PtySession> session;
};

TEST_F(RosterProgramE2E, FirstStartInEmptyFolderThroughMenuToFarewell) {
  Start();
  PtySession& s = *session;
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "ClubdexM.Dat"), 0u);
  EXPECT_EQ(s.Text(8, 18, 46), Repeat("\u2588", 46));
  EXPECT_EQ(s.Text(9, 19, 2), "\u2591\u2591");
  EXPECT_EQ(s.Text(10, 20, 2), "\u2554\u2550");
  EXPECT_EQ(s.Text(12, 31, 20), " Welcome to Clubdex ");
  EXPECT_EQ(s.Text(18, 18, 45), "There are no records in the ClubdexM.Dat file");
  EXPECT_FALSE(s.Cursor().visible);

  s.Send("x");
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(s.Settle());
  EXPECT_EQ(s.Text(1, 1, 4), "\u2554\u2550\u2550\u2550");
  EXPECT_EQ(s.Text(1, 18, 1), "\u2566");
  EXPECT_EQ(s.Text(3, 1, 1), "\u2560");
  EXPECT_EQ(s.Text(20, 80, 1), "\u255d");
  EXPECT_TRUE(std::regex_match(s.Text(2, 6, 8), std::regex(R"(\d\d/\d\d/\d\d)"))) << s.Text(2, 6, 8);
  EXPECT_TRUE(std::regex_match(s.Text(2, 68, 8), std::regex(R"(\d\d:\d\d:\d\d)"))) << s.Text(2, 68, 8);
  EXPECT_NE(s.Row(4).find("There are 0 records in the ClubdexM.Dat file"), std::string::npos);
  CellColors normal = s.Colors(4, 40);
  EXPECT_EQ(normal.ShownFg().index, 7);
  EXPECT_EQ(normal.ShownBg().index, 0);

  // F1 from the terminal lays the menu's keys over it; a key takes them away.
  s.Send(Keys::F1);
  ASSERT_TRUE(s.WaitForRow(6, " Keys "));
  EXPECT_NE(s.ScreenText().find("1 or A         add players to your team"), std::string::npos);
  s.Send("x");
  ASSERT_TRUE(s.WaitForRow(6, " Press <Esc> to quit "));

  s.Send("9");
  ASSERT_TRUE(s.WaitForRow(22, "Press 1 - 8  or <LETTER> of selection"));
  ASSERT_TRUE(s.Settle());
  EXPECT_EQ(s.Text(21, 10, 1), "\u250c");
  EXPECT_EQ(s.Text(23, 27, 27), " Press any key to continue ");
  s.PumpFor(kMessageTone);
  s.Send("x");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Row(22).find("Press 1 - 8") == std::string::npos; },
                          "message cleared"));

  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(12, " Thank you for using Clubdex "));
  ASSERT_TRUE(s.Settle());
  EXPECT_EQ(s.Text(10, 20, 1), "\u2554");
  EXPECT_EQ(s.WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' ')) << row;
  ExpectSaneTerminalAfterExit();
}

TEST_F(RosterProgramE2E, IndexedRecordCountOnWelcomeScreen) {
  std::string bytes;
  for (int i = 0; i < 12; ++i) bytes += Player("PLAYER " + std::to_string(i));
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", bytes);
  Start();
  ASSERT_TRUE(session->WaitForRow(18, "have been sorted and indexed"));
  EXPECT_EQ(session->Text(18, 12, 60),
            " 12 records in ClubdexM.Dat have been sorted and indexed    ");
}

// A wrong key held down at the menu, its repeats all typed at once: the first
// gets the message, the others come while its tone sounds and are dropped.
// One key answers the message and the menu takes the next at once.
TEST_F(RosterProgramE2E, HeldWrongKeyCostsOneMessage) {
  StartAtMenu();
  session->Send(std::string(200, '9'));
  const auto letGo = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(AnswerMessage(*session, "Press 1 - 8  or <LETTER> of selection"));
  session->Send("3");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to print a list of all Records"));
  EXPECT_LT(std::chrono::steady_clock::now() - letGo, std::chrono::seconds(2));
}

TEST_F(RosterProgramE2E, TerminationSignalsRestoreTerminal) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
    SCOPED_TRACE(signal);
    StartAtMenu();
    session->Kill(signal);
    ExitStatus status = session->WaitForExit();
    EXPECT_EQ(status, ExitStatus::Exited(128 + signal));
    ExpectSaneTerminalAfterExit();
  }
}

TEST_F(RosterProgramE2E, SmallTerminalShowsNoticeAndKeepsScreen) {
  StartAtMenu();
  session->Resize(20, 70);
  ASSERT_TRUE(session->WaitForText("Please enlarge it."));
  EXPECT_NE(session->ScreenText().find("(this one is 70 x 20)"), std::string::npos);
  session->Resize(25, 80);
  ASSERT_TRUE(session->WaitUntil(
      [&] { return session->ScreenText().find("enlarge") == std::string::npos; }, "notice gone"));
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(session->Settle());
  EXPECT_NE(session->Row(8).find("1 - <A>dd Players to YOUR Team"), std::string::npos);
  session->Send("q");
  ASSERT_TRUE(session->WaitForRow(12, "Thank you for using Clubdex"));
}

// The menu waits for a key or the next second of its clock, which costs a
// few bytes and well under half a percent of a core (about 0.02% here). The
// CPU time is the program's own as the scheduler counts it, which other work
// on the machine does not add to; the bound leaves a loaded machine's slower
// wake-ups a hundred times that and still fails a busy loop, which gets a
// good part of a core even then.
TEST_F(RosterProgramE2E, IdleMenuCostsAlmostNothing) {
  StartAtMenu();
  // The whole menu drawn, and then nothing for a while but the clock.
  ASSERT_TRUE(session->WaitForRow(19, "Written for the team manager"));
  ASSERT_TRUE(session->Settle(std::chrono::milliseconds(200)));
  const auto start = std::chrono::steady_clock::now();
  const double cpuBefore = session->CpuSeconds();
  const std::size_t bytesBefore = session->BytesReceived();
  session->PumpFor(std::chrono::seconds(3));
  const double cpu = session->CpuSeconds() - cpuBefore;
  const std::size_t bytes = session->BytesReceived() - bytesBefore;
  // A loaded machine may stretch the three seconds.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(cpu, 0.02 * seconds) << "in " << seconds << " s";
  EXPECT_LT(bytes, 64u * (static_cast<std::size_t>(seconds) + 1)) << "in " << seconds << " s";
  EXPECT_GT(bytes, 0u);  // the clock runs
}

TEST_F(RosterProgramE2E, PlayerTypedInTheTerminalIsStoredAndSurvivesRestart) {
  StartAtMenu();
  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
  session->Send("ren\u00e9");  // é typed as UTF-8
  session->Send(Keys::Enter);
  session->Send("12 Rue Haute");
  session->Send(Keys::PgDn);
  session->Send("None");
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(23, "Is this correct and ready to put in file?"));
  ASSERT_NO_FATAL_FAILURE(StoreRecordAndQuit(*session, 1));

  std::string bytes = ReadFileBytes(dir.Path() / "ClubdexM.Dat");
  ASSERT_EQ(bytes.size(), 211u);
  EXPECT_EQ(bytes.substr(0, 25), "REN\x90" + std::string(21, ' '));  // É, as é in capitals
  EXPECT_EQ(bytes.substr(25, 12), "12 Rue Haute");
  EXPECT_EQ(bytes.substr(180, 30), "None" + std::string(26, ' '));

  // After a restart the same name is refused, and the stored player shown.
  session.reset();
  StartAtMenu();
  session->Send("a");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
  session->Send("ren\u00e9");
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(22, "Player Name exists - duplicates are not allowed"));
  EXPECT_EQ(session->Text(5, 38, 4), "REN\u00c9");
  EXPECT_EQ(session->Text(6, 38, 12), "12 Rue Haute");
}

TEST_F(RosterProgramE2E, MarkPrintAndPurgeAPlayer) {
  WriteFileBytes(dir.Path() / "ClubdexM.Dat",
            Player("SMITH") + Player("ADAMS") + Player("JONES"));
  StartAtMenu();
  session->Send("v");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to view a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "Player Name :"));
  session->Send("jones");
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(4, "Record Number: 2 of 3"));
  session->Send("p");
  ASSERT_TRUE(session->WaitForRow(21, "<E>dit"));
  session->Send("m");
  ASSERT_TRUE(session->WaitForRow(19, ">>> This Record is Marked for Deletion <<<"));
  session->Send(Keys::Esc);
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));

  std::string printed = ReadFileBytes(dir.Path() / "PRINTER.TXT");
  int lines = 0;
  for (std::size_t at = 0; (at = printed.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 17);
  EXPECT_NE(printed.find("Player Name: JONES"), std::string::npos);

  session->Send("4");
  ASSERT_TRUE(session->WaitForRow(8, ">>> W A R N I N G <<<"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
  EXPECT_NE(session->Row(10).find("ClubdexM.Dat now contains 2 records"), std::string::npos);
  session->Send(" ");
  ASSERT_TRUE(session->WaitForRow(4, "There are 2 records in the ClubdexM.Dat file"));
  session->Send(Keys::Esc);
  EXPECT_EQ(session->WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));

  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), Player("ADAMS") + Player("SMITH"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "DELETED.DTA"),
            "\"JONES\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
}

// The menu's title is shorter than the form's: none of the form's letters may
// stay beside it, and the dividers and the clock panels stay whole.
TEST_F(RosterProgramE2E, MenuTitleBarIsWholeAfterAddAndBack) {
  StartAtMenu();
  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(2, "A D D  O R   E D I T  R E C O R D S"));
  session->Send(Keys::Esc);
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(session->Settle());
  EXPECT_EQ(session->Text(2, 18, 46), "\u2551" + std::string(8, ' ') + "  C L U B D E X   M E N U  " +
                                          std::string(9, ' ') + "\u2551");
  EXPECT_TRUE(std::regex_match(session->Row(2), std::regex("\u2551    \\d\\d/\\d\\d/\\d\\d    \u2551.{44}"
                                                               "\u2551    \\d\\d:\\d\\d:\\d\\d    \u2551")))
      << session->Row(2);
}

TEST_F(RosterProgramE2E, MistypedNameSaysSoAndShowsTheNearestName) {
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("SMITH") + Player("ADAMS") + Player("JONES"));
  StartAtMenu();
  session->Send("2");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to view a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "Player Name :"));
  session->Send("kent");
  session->Send(Keys::Enter);
  ASSERT_NO_FATAL_FAILURE(
      AnswerMessage(*session, "KENT is not on the roster - the nearest name is shown"));
  ASSERT_TRUE(session->WaitForRow(4, "Record Number: 3 of 3"));
  ASSERT_TRUE(session->WaitUntil([&] { return session->Text(5, 38, 5) == "SMITH"; },
                                 "SMITH in the record"));
}

// Names with accents, MÜLLER in capitals and NUÑEZ with the plain capital
// of ú, which has none in the code page: the browser finds them typed in
// small letters or in capitals (UTF-8 from the terminal), with accents or
// without, and the listing prints them in name order, ÅNGSTRÖM among the
// A's.
TEST_F(RosterProgramE2E, AccentedNamesAreFoundEitherWayAndListedWithTheirPlainLetter) {
  const std::string muller = "M\x9A" "LLER, JONAS";
  const std::string angstrom = "\x8FNGSTR\x99M, BO";
  const std::string nunez = "NU\xA5" "EZ, JOS\x90";
  // The team comes from a spreadsheet, names as people type them.
  WriteFileBytes(dir.Path() / "team.csv",
                 "PlayerName\r\n\"Smith, Jane\"\r\n\"M\u00fcller, Jonas\"\r\n\"N\u00fa\u00f1ez, Jos\u00e9\"\r\n"
                 "\"Adams, John\"\r\n\"\u00c5ngstr\u00f6m, Bo\"\r\n\"Baker, Al\"\r\n\"Nunn, Pat\"\r\n");
  {
    PtySession import(PtyOptions{.program = kClubdexM, .args = {"--import", "team.csv"}, .workDir = dir.Path()});
    ASSERT_EQ(import.WaitForExit(), ExitStatus::Exited(0));
  }
  // ú has no capital in the code page: NUÑEZ, JOSÉ.
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat").substr(2 * 211, 25), Player(nunez).substr(0, 25));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat").substr(211, 25), Player(muller).substr(0, 25));
  const std::filesystem::path printer = dir.Path() / "listing.txt";
  session.emplace(PtyOptions{.program = kClubdexM,
                             .workDir = dir.Path(),
                             .env = {{"CLUBDEX_PRINTER", printer.string()}}});
  ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
  session->Send(" ");
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));

  for (const char* typed : {"m\u00fcller, jonas", "M\u00dcLLER, JONAS", "muller"}) {
    SCOPED_TRACE(typed);
    session->Send("2");
    ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to view a record"));
    session->Send(Keys::Enter);
    ASSERT_TRUE(session->WaitForRow(5, "Player Name :"));
    session->Send(typed);
    session->Send(Keys::Enter);
    // ADAMS, ÅNGSTRÖM, BAKER, MÜLLER: the fourth in name order.
    ASSERT_TRUE(session->WaitForRow(4, "Record Number: 4 of 7"));
    ASSERT_TRUE(session->WaitUntil([&] { return session->Text(5, 38, 13) == "M\u00dcLLER, JONAS"; },
                                   "MÜLLER, JONAS in the record"));
    EXPECT_EQ(session->Row(22).find("not on the roster"), std::string::npos);
    session->Send(Keys::Esc);
    ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  }

  session->Send("3");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to print a list of all Records"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
  const std::string printed = ReadFileBytes(printer);
  std::vector<std::string> listed;
  const std::string label = "Player Name: ";
  for (std::size_t at = 0; (at = printed.find(label, at)) != std::string::npos; at += label.size()) {
    const std::size_t start = at + label.size();
    std::string name = printed.substr(start, printed.find("\r\n", start) - start);
    name.erase(name.find_last_not_of(' ') + 1);
    listed.push_back(name);
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"ADAMS, JOHN", angstrom, "BAKER, AL", muller, nunez,
                                              "NUNN, PAT", "SMITH, JANE"}));
  session->Send(" ");
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  session->Send("q");
  EXPECT_EQ(session->WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));
}

// Letters the code page lacks, typed in a UTF-8 terminal, reach the form at
// once as their nearest (ř r, š s), and the name is stored in capitals; the
// look-up finds the player by the surname typed the same way, without a
// message.
TEST_F(RosterProgramE2E, LettersTheCodePageLacksAreTypedAsTheirNearest) {
  StartAtMenu();
  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
  session->Send("dvo\u0159\u00e1k, tom\u00e1\u0161");
  ASSERT_TRUE(session->WaitUntil([&] { return session->Text(5, 38, 13) == "dvor\u00e1k, tom\u00e1s"; },
                                 "the name in its field"));
  session->Send(std::string(11, '\r'));  // the name and the ten other fields
  ASSERT_TRUE(session->WaitForRow(23, "Is this correct and ready to put in file?"));
  session->Send("y");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat").substr(0, 25), Player("DVORAK, TOMAS").substr(0, 25));
  session->Send(Keys::Esc);
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  session->Send("2");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to view a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "Player Name :"));
  session->Send("dvo\u0159\u00e1k\r");
  ASSERT_TRUE(session->WaitForRow(4, "Record Number: 1 of 1"));
  ASSERT_TRUE(session->WaitForRow(21, "<E>dit"));
  EXPECT_EQ(session->Text(5, 38, 13), "DVORAK, TOMAS");
}

// An edit that changes nothing stores nothing new: the restriction typed for
// the second player must not land in the first one's blank field.
TEST_F(RosterProgramE2E, EditLeavesBlankFieldsBlank) {
  StartAtMenu();
  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  const std::string enters9(9, '\r');
  for (const std::string& typed : {"alvarez\r14 Birch Lane\r" + enters9,
                                   "baker\r2 Oak St\r" + std::string(8, '\r') + "Asthma - inhaler\r"}) {
    session->Send(Keys::Enter);
    ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
    session->Send(typed);
    ASSERT_TRUE(session->WaitForRow(23, "Is this correct and ready to put in file?"));
    session->Send("y");
    ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  }
  session->Send(Keys::Esc);
  ASSERT_TRUE(session->WaitForRow(4, "There are 2 records in the ClubdexM.Dat file"));
  session->Send("2");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to view a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "Player Name :"));
  session->Send("alvarez\r");
  ASSERT_TRUE(session->WaitForRow(4, "Record Number: 1 of 2"));
  session->Send("e");
  ASSERT_TRUE(session->WaitForRow(2, "E D I T   T E A M   R E C O R D S"));
  session->Send(std::string(10, '\r'));
  ASSERT_TRUE(session->WaitForRow(21, "Press <S> to save this record as shown"));
  session->Send("s");
  ASSERT_TRUE(session->WaitForRow(21, "<E>dit"));
  EXPECT_EQ(session->Text(15, 38, 30), std::string(30, ' '));
  session->Send(Keys::Esc);
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));

  std::string alvarez = "ALVAREZ";
  alvarez.resize(25, ' ');
  alvarez += "14 Birch Lane";
  alvarez.resize(211, ' ');
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat").substr(0, 211), alvarez);
}

// Ctrl+J sends a line feed, which is not Enter: the Enter/Esc wait ignores
// it and a field rings the bell for it.
TEST_F(RosterProgramE2E, CtrlJIsNotEnter) {
  StartAtMenu();
  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  session->Send(Keys::Ctrl('j'));
  ASSERT_TRUE(session->Settle());
  EXPECT_NE(session->Row(4).find("Press <Enter> to add or edit a record"), std::string::npos);
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
  session->Send("ann");
  ASSERT_TRUE(session->WaitForRow(5, "ann"));
  const int bells = session->Bells();
  session->Send(Keys::Ctrl('j'));
  ASSERT_TRUE(session->WaitUntil([&] { return session->Bells() > bells; }, "the bell"));
  EXPECT_NE(session->Row(5).find("ann"), std::string::npos);
  EXPECT_EQ(session->Row(23).find("Is this correct"), std::string::npos);
}

// Raw bytes that are also terminal controls; curses' own motions aside.
bool HasRawControlByte(const std::string& raw) {
  for (char c : raw) {
    auto byte = static_cast<unsigned char>(c);
    bool allowed = byte == 0x1b || byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t';
    if ((byte < 0x20 && !allowed) || byte == 0x7f) return true;
  }
  return false;
}

TEST_F(RosterProgramE2E, ControlBytesInNamesShowAsGlyphs) {
  std::string first = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c";
  std::string second = "\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f";
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player(first) + Player(second));
  StartAtMenu();
  session->Send("2");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to view a record"));
  session->Send(Keys::Enter);
  session->Send("1");
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(4, "Record Number: 1 of 2"));
  ASSERT_TRUE(session->Settle());
  EXPECT_EQ(session->Text(5, 38, 12),
            "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640");
  session->Send(Keys::PgDn);
  ASSERT_TRUE(session->WaitForRow(4, "Record Number: 2 of 2"));
  ASSERT_TRUE(session->Settle());
  EXPECT_EQ(session->Text(5, 38, 20),
            "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193"
            "\u2192\u2190\u221f\u2194\u25b2\u25bc\u2302");
  EXPECT_FALSE(HasRawControlByte(session->Raw()));
}

// A stand-in for the print queue's lp on PATH, with CLUBDEX_PRINTER='|lp'.
TEST_F(RosterProgramE2E, PrintingThroughAPrintCommand) {
  struct Case {
    const char* lp;
    bool fails;
  };
  for (const Case& c : {Case{"#!/bin/sh\ncat > \"$QUEUE\"\n", false},
                        Case{"#!/bin/sh\ncat > /dev/null\nexit 1\n", true}}) {
    SCOPED_TRACE(c.lp);
    TempDir bin;
    WriteFileBytes(bin.Path() / "lp", c.lp);
    ::chmod((bin.Path() / "lp").c_str(), 0755);
    WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("ADAMS"));
    std::filesystem::path queue = bin.Path() / "queued";
    session.emplace(PtyOptions{.program = kClubdexM,
                               .workDir = dir.Path(),
                               .env = {{"CLUBDEX_PRINTER", "|lp"},
                                       {"PATH", bin.Path().string() + ":/usr/bin:/bin"},
                                       {"QUEUE", queue.string()}}});
    ASSERT_TRUE(session->WaitForRow(23, "Press any key to continue..."));
    session->Send(" v");
    ASSERT_NO_FATAL_FAILURE(ViewTheOnlyRecord(*session));
    session->Send("p");
    if (c.fails) {
      // The printout ends, the record comes back, and the program goes on.
      ASSERT_TRUE(session->WaitForRow(22, "Device fault"));
      session->PumpFor(std::chrono::milliseconds(700));
      session->Send(" ");
      ASSERT_TRUE(session->WaitForRow(21, "<E>dit    <P>rint"));
      EXPECT_NE(session->Row(4).find("Record Number: 1 of 1"), std::string::npos);
      session->Send(Keys::Esc);
      ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
      session->Send(Keys::Esc);
      ASSERT_TRUE(session->WaitForText("Thank you for using Clubdex"));
      session->Send(" ");
      EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(0));
      EXPECT_NE(session->Raw().find("ClubdexM: Device fault in module CLUBDEXM: |lp: Exit status 1\r\n"),
                std::string::npos);
      ExpectSaneTerminalAfterExit();
    } else {
      std::string printed;
      ASSERT_TRUE(session->WaitUntil(
          [&] {
            printed = ReadFileBytes(queue);
            return std::count(printed.begin(), printed.end(), '\n') == 17;
          },
          "17 lines in the queue"));
      EXPECT_NE(printed.find("Player Name: ADAMS"), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(dir.Path() / "PRINTER.TXT"));
    }
  }
}

// Every code of the IBM PC character set is drawn as its glyph; no control
// byte from a data file reaches the terminal.
TEST(ScreenProbeE2E, AllCodesShowAsGlyphs) {
  TempDir dir;
  PtySession s(PtyOptions{.program = std::string(CLUBDEX_BIN_DIR) + "/screen_probe",
                          .workDir = dir.Path()});
  ASSERT_TRUE(s.WaitForRow(16, "ready"));
  EXPECT_EQ(s.Text(5, 2, 6), "\u263a\u263b\u2665\u2666\u2663\u2660");
  EXPECT_EQ(s.Text(5, 8, 7), "\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a");
  EXPECT_EQ(s.Text(5, 28, 5), "\u2190\u221f\u2194\u25b2\u25bc");
  EXPECT_EQ(s.Text(8, 32, 1), "\u2302");  // 127
  EXPECT_EQ(s.Text(11, 14, 3), "\u2550\u256c\u2567");  // 205-207
  EXPECT_EQ(s.Text(12, 32, 1), "\u00a0");               // 255
  EXPECT_EQ(s.Text(10, 17, 3), "\u2591\u2592\u2593");  // 176-178
  CellColors reverse = s.Colors(14, 1);
  EXPECT_EQ(reverse.ShownFg().index, 0);
  EXPECT_EQ(reverse.ShownBg().index, 7);
  EXPECT_FALSE(HasRawControlByte(s.Raw()));
  s.Send(" ");
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
}

}  // namespace
}  // namespace clubdex::e2e
