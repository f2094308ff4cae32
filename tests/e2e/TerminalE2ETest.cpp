// The roster program on terminals that are not the plain 80 x 25 UTF-8
// xterm: refused ones, bigger and smaller ones, pastes and terminal reports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"

namespace clubdex::e2e {
namespace {

// The two sequences a terminal wraps around pasted text while bracketed paste mode is on, so that
// a program can tell a paste from typed keys.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

std::string Pasted(std::string_view text) {
  return std::string(kPasteStart) + std::string(text) + std::string(kPasteEnd);
}

// Names come in directory order, unsorted; the one caller compares the result with an empty list,
// where order does not matter.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A missing file also gives 0, so the checks for 0 bytes pass whether ClubdexM.Dat was never made
// or was made empty.
std::uintmax_t FileSize(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// Locales built for these tests alone, found through LOCPATH: a Latin-1
// one and a multibyte one that is not UTF-8.
std::filesystem::path TestLocalePath() {
  // The process id keeps parallel runs apart, and TearDownTestSuite can rebuild the same path to
  // remove it.
  return std::filesystem::temp_directory_path() / ("clubdex-locale-" + std::to_string(::getpid()));
}

const std::filesystem::path& TestLocaleFolder() {
  // Built once per process, on first use. localedef's status is not checked here: each test that
  // needs a locale asserts that its folder exists and fails with its own message.
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = TestLocalePath();
    std::filesystem::create_directories(made);
    // An output name with a slash is a folder, never the system's locales.
    for (const char* definition : {"-i en_US -f ISO-8859-1 ./en_US.ISO-8859-1",
                                   "-i ja_JP -f EUC-JP ./ja_JP.EUC-JP"}) {
      const std::string command =
          "cd '" + made.string() + "' && localedef " + definition + " >/dev/null 2>&1";
      [[maybe_unused]] const int status = std::system(command.c_str());
    }
    return made;
  }();
  return folder;
}

std::vector<std::pair<std::string, std::string>> LocaleEnvironment(const std::string& name) {
  // LC_ALL is set as well as LANG because it overrides every category, including any inherited
  // from the test's own environment.
  return {{"LOCPATH", TestLocaleFolder().string()}, {"LANG", name}, {"LC_ALL", name}};
}

class TerminalE2E : public ::testing::Test {
 protected:
  // Runs once after the suite's last test; the error is ignored for the case where no test ever
  // built the locales.
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(TestLocalePath(), ignored);
  }

  // Whatever the caller passes, program and folder are fixed here; a space gets past the welcome
  // screen to the menu.
  void StartAtMenu(PtyOptions options = {}) {
    options.program = kClubdexM;
    options.workDir = dir.Path();
    session.emplace(options);
    ASSERT_TRUE(session->WaitForText("Press any key to continue..."));
    session->Send(" ");
    ASSERT_TRUE(session->WaitForText("C L U B D E X   M E N U"));
  }

  TempDir dir;
  std::optional<PtySession> session;
};

TEST_F(TerminalE2E, TerminalsThatCannotShowTheScreenAreRefusedBeforeAnyFile) {
  ASSERT_TRUE(std::filesystem::exists(TestLocaleFolder() / "ja_JP.EUC-JP"))
      << "localedef could not build the EUC-JP locale";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;
    std::string message;
  } cases[] = {
      {"TERM unset", {}, {"TERM"}, "ClubdexM: TERM is not set; try TERM=xterm-256color"},
      {"TERM empty", {{"TERM", ""}}, {}, "ClubdexM: TERM is not set; try TERM=xterm-256color"},
      {"TERM unknown",
       {{"TERM", "xterm-kitty"}},
       {},
       "ClubdexM: unknown terminal type 'xterm-kitty'; try TERM=xterm-256color"},
      {"TERM dumb",
       {{"TERM", "dumb"}},
       {},
       "ClubdexM: terminal type 'dumb' cannot place the cursor; try TERM=xterm-256color"},
      {"multibyte locale that is not UTF-8",
       LocaleEnvironment("ja_JP.EUC-JP"),
       {},
       "ClubdexM: the locale's character set EUC-JP is not supported; use a UTF-8 locale, e.g. "
       "LANG=C.UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case shares one folder, so the empty-folder check after each case also covers the
    // cases before it.
    PtySession refused({.program = kClubdexM, .workDir = dir.Path(), .env = c.env,
                        .unsetEnv = c.unset});
    EXPECT_EQ(refused.WaitForExit(), ExitStatus::Exited(1));
    // Exactly one line, and nothing drawn before it.
    EXPECT_EQ(refused.Raw(), c.message + "\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{});
    // Canonical mode and echo still on: the program exits without leaving the terminal in raw
    // mode.
    const termios modes = refused.TtyModes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
  }
}

// In a Latin-1 locale the screen is drawn in Latin-1, the frames through the
// terminal's line-drawing set, and typed Latin-1 letters are read.
TEST_F(TerminalE2E, Latin1LocaleDrawsInLatin1AndReadsLatin1Letters) {
  ASSERT_TRUE(std::filesystem::exists(TestLocaleFolder() / "en_US.ISO-8859-1"))
      << "localedef could not build the Latin-1 locale";
  // screen-256color: the harness's libvterm 0.1.4 loses the character that
  // follows a repeat (REP, which xterm-256color has) of a line-drawing one.
  std::vector<std::pair<std::string, std::string>> env = LocaleEnvironment("en_US.ISO-8859-1");
  env.emplace_back("TERM", "screen-256color");
  // The session is started with utf8 off, since the program is expected to send Latin-1 bytes
  // here.
  StartAtMenu({.env = env, .utf8 = false});
  ASSERT_TRUE(session->Settle());
  EXPECT_EQ(session->Text(1, 1, 1), "\u250c");
  EXPECT_EQ(session->Text(1, 18, 1), "\u252c");
  EXPECT_EQ(session->Text(1, 80, 1), "\u2510");
  EXPECT_EQ(session->Text(2, 1, 1), "\u2502");
  EXPECT_EQ(session->Text(3, 1, 1), "\u251c");
  EXPECT_EQ(session->Text(20, 2, 3), "\u2500\u2500\u2500");
  // E2 95 starts the UTF-8 form of U+2540 to U+257F, which holds the double-line frame characters,
  // so finding it would mean the frames went out as UTF-8.
  EXPECT_EQ(session->Raw().find("\xE2\x95"), std::string::npos) << "UTF-8 box characters sent";

  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
  session->Send("ren\xE9");  // e acute typed in Latin-1
  ASSERT_TRUE(session->WaitUntil([&] { return session->Raw().find('\xE9') != std::string::npos; },
                                 "e acute drawn in Latin-1"));
  // Only the plain letters are compared on screen; the accented one was checked above by its raw
  // byte.
  EXPECT_EQ(session->Text(5, 38, 3), "ren");
  session->Send(Keys::Enter);
  session->Send(Keys::PgDn);
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(23, "Is this correct and ready to put in file?"));
  ASSERT_NO_FATAL_FAILURE(StoreRecordAndQuit(*session, 1));
  const std::string bytes = ReadFileBytes(dir.Path() / "ClubdexM.Dat");
  // 211 bytes is one record, so exactly one player was stored.
  ASSERT_EQ(bytes.size(), 211u);
  // The name is stored in capitals in code page 437, where 0x90 is É, whatever the locale's
  // character set.
  EXPECT_EQ(bytes.substr(0, 25), "REN\x90" + std::string(21, ' '));  // in capitals: É
}

TEST_F(TerminalE2E, BiggerTerminalShowsTheScreenInItsMiddle) {
  const struct {
    int rows, cols;
  } sizes[] = {{40, 120}, {30, 101}, {25, 80}};
  StartAtMenu({.rows = 40, .cols = 120});
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.cols << " x " << size.rows);
    session->Resize(size.rows, size.cols);
    // At 40 x 120 the screen starts at row (40-25)/2+1 = 8 and column (120-80)/2+1 = 21; at 30 x
    // 101 it starts at row 3 and column 11, because integer division puts the odd column on the
    // right.
    const int top = (size.rows - 25) / 2 + 1;
    const int left = (size.cols - 80) / 2 + 1;
    ASSERT_TRUE(session->WaitUntil(
        [&] { return session->Text(top, left, 1) == "\u2554"; }, "the frame's corner"));
    ASSERT_TRUE(session->Settle());
    EXPECT_EQ(session->Text(top, left + 79, 1), "\u2557");
    EXPECT_EQ(session->Text(top + 19, left, 1), "\u255a");
    // The title sits 10 cells into a 44-cell window that starts 18 columns in, at column 49 when
    // left is 21.
    EXPECT_EQ(session->Text(top + 1, left + 18, 44).find("C L U B D E X   M E N U"), 10u);
    for (int row = 1; row < top; ++row) EXPECT_EQ(session->Row(row), std::string(size.cols, ' '));
    for (int row = top; row < top + 25; ++row) {
      EXPECT_EQ(session->Text(row, 1, left - 1), std::string(left - 1, ' ')) << "row " << row;
    }
  }
  session->Send("q");
  // More time is allowed than by default for the program to leave after the resizes.
  EXPECT_EQ(session->WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));
}

TEST_F(TerminalE2E, KeysTypedWhileTheScreenIsTooSmallAreNotActedOn) {
  StartAtMenu();
  // 70 x 20 is smaller than the 80 x 25 screen in both directions.
  session->Resize(20, 70);
  ASSERT_TRUE(session->WaitForText("Please enlarge it."));
  const int bellsBefore = session->Bells();
  // On the menu, 1 would open the add screen and q would quit; while the screen is too small, each
  // is expected to ring the bell instead.
  session->Send("1");
  // Gives the program time to handle the 1 before the q arrives.
  session->PumpFor(std::chrono::milliseconds(150));
  session->Send("q");
  ASSERT_TRUE(session->WaitUntil([&] { return session->Bells() >= bellsBefore + 2; }, "bells"));
  session->Resize(25, 80);
  ASSERT_TRUE(session->WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(session->Settle());
  EXPECT_TRUE(session->Running());
  EXPECT_EQ(session->ScreenText().find("Press <Enter> to add"), std::string::npos);

  session->Resize(20, 70);
  ASSERT_TRUE(session->WaitForText("Please enlarge it."));
  // Even while the screen is too small, SIGTERM ends the program with status 128 + 15, so the
  // program exits on its own rather than being killed by the signal.
  session->Kill(SIGTERM);
  EXPECT_EQ(session->WaitForExit(), ExitStatus::Exited(128 + SIGTERM));
}

// A paste of many lines goes into the field being edited as text and never
// ends the field, nor answers the question that stores the player.
TEST_F(TerminalE2E, PasteIntoTheAddFormStoresNothingUntilTheUserAnswers) {
  StartAtMenu();
  // Bracketed paste was switched on when the program started.
  EXPECT_NE(session->Raw().find("\x1b[?2004h"), std::string::npos);
  session->Send("1");
  ASSERT_TRUE(session->WaitForRow(4, "Press <Enter> to add or edit a record"));
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(5, "PlayerName:"));
  ASSERT_TRUE(session->Settle());

  std::string lines;
  // Each line carries Enter, Tab, an up arrow, a lone Esc and a carriage return, any of which
  // would end or leave the field if typed. Only the printable text should land in the field.
  for (int i = 1; i <= 100; ++i) lines += "junk " + std::to_string(i) + "\r\n\ty\x1b[A\x1b\r";
  int bellsBefore = session->Bells();
  session->Send(Pasted(lines));
  // Terminal reports that reach a field are dropped too.
  session->Send("\x1b[M !!");
  session->Send("\x1b]11;rgb:0000/0000/0000\x1b\\");
  session->Send("\x1b[<0;12;5M");
  ASSERT_TRUE(session->WaitUntil([&] { return session->Text(5, 38, 6) == "junk 1"; }, "pasted"));
  ASSERT_TRUE(session->Settle());
  // The field holds 25 characters: "junk 1y", "junk 2y" and "junk 3y" make 21, and "junk" fills
  // the last four, so the rest of the paste is dropped.
  EXPECT_EQ(session->Text(5, 38, 25), "junk 1yjunk 2yjunk 3yjunk");
  EXPECT_EQ(session->Bells(), bellsBefore + 1);
  // The cursor is still on the name's row, so no pasted key moved to another field.
  EXPECT_EQ(session->Cursor().row, 5);
  EXPECT_EQ(FileSize(dir.Path() / "ClubdexM.Dat"), 0u);

  session->Send(Keys::Enter);
  session->Send(Keys::PgDn);
  session->Send(Keys::Enter);
  ASSERT_TRUE(session->WaitForRow(23, "Is this correct and ready to put in file?"));
  ASSERT_TRUE(session->Settle());
  bellsBefore = session->Bells();
  // Neither paste answers the question, even though each begins with y; one bell is expected for
  // each paste.
  session->Send(Pasted("y\r\nn\r\n"));
  session->Send(Pasted("yes"));
  ASSERT_TRUE(session->WaitUntil([&] { return session->Bells() == bellsBefore + 2; }, "bells"));
  ASSERT_TRUE(session->Settle());
  EXPECT_NE(session->Row(23).find("Is this correct and ready to put in file?"), std::string::npos);
  EXPECT_EQ(FileSize(dir.Path() / "ClubdexM.Dat"), 0u);

  ASSERT_NO_FATAL_FAILURE(StoreRecordAndQuit(*session, 1));
  const std::string bytes = ReadFileBytes(dir.Path() / "ClubdexM.Dat");
  ASSERT_EQ(bytes.size(), 211u);
  EXPECT_EQ(bytes.substr(0, 25), "JUNK 1YJUNK 2YJUNK 3YJUNK");
  // Bracketed paste is off again on the shell's screen.
  const std::string& raw = session->Raw();
  // The last switch-off comes after the last switch-on, so the program leaves bracketed paste off
  // when it quits.
  EXPECT_GT(raw.rfind("\x1b[?2004l"), raw.rfind("\x1b[?2004h"));
}

}  // namespace
}  // namespace clubdex::e2e
