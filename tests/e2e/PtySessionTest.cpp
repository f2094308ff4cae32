/*
 * Tests PtySession, which runs a program on a pseudo-terminal and keeps an emulated screen,
 * cursor, colours and tty modes for it. Each test starts a small /bin/sh script in a temporary
 * folder and checks the screen, exit status, key bytes, resizes or CPU use. Output arrives while
 * the test runs, so every check is preceded by a wait (WaitUntil, WaitForText, WaitForExit,
 * Settle) for the state it reads.
 */
#include "PtySession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace clubdex::e2e {
namespace {

// Runs the script with sh -c, using the temporary folder as the working directory.
PtyOptions Shell(const std::string& script, const TempDir& dir) {
  return {.program = "/bin/sh", .args = {"-c", script}, .workDir = dir.Path()};
}

std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point counts
  // once; a three-byte ═ adds 1.
  for (unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
  return count;
}

TEST(PtySession, ReadsGlyphsColoursAndCursorAsShown) {
  TempDir dir;
  PtySession s(Shell(R"(printf '\033[2J\033[HAB\033[7mCD\033[0m ═╔ )"
                     R"(\033[37;40mgrey\033[30;47mblack\033[0m\033[25;73Hlast\033[10;5H\033[?25l')",
                     dir));
  // Hiding the cursor is the last thing the script prints, so once the cursor is hidden the whole
  // screen has been drawn.
  ASSERT_TRUE(s.WaitUntil([&] { return !s.Cursor().visible; }, "waiting for the hidden cursor"));

  const std::string row1 = s.Row(1);
  // ABCD, space, ═╔, space, grey and black make 4+1+2+1+4+5 = 17 cells, and the rest of the
  // 80-column row is blank.
  EXPECT_EQ(row1, "ABCD ═╔ greyblack" + std::string(80 - 17, ' '));
  EXPECT_EQ(CodePoints(row1), 80u);
  // Index 5 of the row is column 6, where ═ follows ABCD and the space.
  EXPECT_EQ(s.RowCodes(1).substr(5, 2), U"═╔");
  // Text(row, col, count) starts at column 9, after ABCD (1-4), the space (5), ═╔ (6-7) and the
  // space (8).
  EXPECT_EQ(s.Text(1, 9, 4), "grey");
  // ESC[25;73H puts "last" in columns 73-76, which leaves 72 blanks before it and 4 after it.
  EXPECT_EQ(s.Row(25), std::string(72, ' ') + "last    ");
  EXPECT_EQ(s.Cursor(), (CursorState{10, 5, false, 1}));
  EXPECT_NE(s.Raw().find("\033[7m"), std::string::npos);

  struct Case {
    int col;
    bool reverse;
    bool isDefault;
    int shownFg;
    int shownBg;
  };
  const Case cases[] = {
      {1, false, true, 7, 0},    // default colours
      {3, true, true, 0, 7},     // reverse video of the default
      {9, false, false, 7, 0},   // SGR 37;40
      {13, false, false, 0, 7},  // SGR 30;47
  };
  // Column 1 has the default colours; its RGB values are the reference that the palette colours
  // must match.
  const CellColors plain = s.Colors(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.col));
    const CellColors colors = s.Colors(1, c.col);
    EXPECT_EQ(colors.reverse, c.reverse);
    EXPECT_EQ(colors.fg.isDefault, c.isDefault);
    EXPECT_EQ(colors.ShownFg().index, c.shownFg);
    EXPECT_EQ(colors.ShownBg().index, c.shownBg);
    // Default and explicit palette colours must look alike.
    const CellColor& sameAsFg = c.shownFg == 7 ? plain.fg : plain.bg;
    EXPECT_EQ(colors.ShownFg().red, sameAsFg.red);
    EXPECT_EQ(colors.ShownFg().blue, sameAsFg.blue);
  }
}

TEST(PtySession, ReportsHowTheProgramEnded) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    ExitStatus expected;
    const char* shown;
  };
  const Case cases[] = {
      {"exit code", "/bin/sh", {"-c", "echo bye; exit 3"}, ExitStatus::Exited(3), "bye"},
      {"signal", "/bin/sh", {"-c", "echo ouch; kill -TERM $$"}, ExitStatus::Signaled(SIGTERM), "ouch"},
      {"not startable", "/nonexistent/ClubdexX", {}, ExitStatus::Exited(127),
       "cannot start /nonexistent/ClubdexX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession s({.program = c.program, .args = c.args, .workDir = dir.Path()});
    // The exit is awaited first, and the text must still be readable after the program has ended.
    EXPECT_EQ(s.WaitForExit(), c.expected);
    EXPECT_FALSE(s.Running());
    EXPECT_TRUE(s.WaitForText(c.shown));
  }
}

// The child reads exactly the bytes of the keys in raw mode and prints them
// in hex; the terminal's own answers arrive the same way.
TEST(PtySession, KeysArriveAsXtermSendsThem) {
  struct Case {
    const char* name;
    const char* setup;
    std::vector<std::string> keys;
    const char* hex;
  };
  const Case cases[] = {
      {"cursor keys", "", {std::string(Keys::Up), std::string(Keys::Home), std::string(Keys::PgDn)},
       " 1b 5b 41 1b 5b 48 1b 5b 36 7e"},
      {"application cursor keys", R"(\033[?1h)", {std::string(Keys::Up), std::string(Keys::End)},
       " 1b 4f 41 1b 4f 46"},
      {"function and Alt keys", "",
       {std::string(Keys::F1), std::string(Keys::F5), Keys::Alt('x'), std::string(Keys::AltF2)},
       " 1b 4f 50 1b 5b 31 35 7e 1b 78 1b 5b 31 3b 33 51"},
      {"cursor position report", R"(\033[5;7H\033[6n)", {}, " 1b 5b 35 3b 37 52"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string hex = c.hex;
    // Each byte appears as " xx", three characters, so the cursor-key case with 30 characters
    // expects 10 bytes.
    const std::size_t count = hex.size() / 3;
    TempDir dir;
    // head -c reads exactly count bytes, od prints them in hex, and stty sane restores the modes
    // that are checked after the exit.
    PtySession s(Shell("stty raw -echo; printf '" + std::string(c.setup) + "ready'; x=$(head -c " +
                           std::to_string(count) + " | od -An -tx1); stty sane; echo; echo \"got$x\"",
                       dir));
    // "ready" is printed after stty raw, so the mode checks below see raw mode; the setup string
    // was printed before it, so the terminal has already switched to application keys or answered
    // the position request.
    ASSERT_TRUE(s.WaitForText("ready"));
    EXPECT_TRUE(s.InitialTtyModes().c_lflag & ECHO);
    EXPECT_TRUE(s.InitialTtyModes().c_lflag & ICANON);
    EXPECT_FALSE(s.TtyModes().c_lflag & ECHO);
    EXPECT_FALSE(s.TtyModes().c_lflag & ICANON);
    for (const std::string& key : c.keys) s.Send(key);
    EXPECT_TRUE(s.WaitForText("got" + hex + " "));
    EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
    EXPECT_TRUE(s.TtyModes().c_lflag & ECHO);
    EXPECT_TRUE(s.TtyModes().c_lflag & ICANON);
  }
}

TEST(PtySession, TtyModesLeftBehindStayVisibleAfterExit) {
  TempDir dir;
  PtySession s(Shell("stty -echo; exit 0", dir));
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
  // Modes that the child left behind are still reported once it has exited.
  EXPECT_FALSE(s.TtyModes().c_lflag & ECHO);
  EXPECT_TRUE(s.TtyModes().c_lflag & ICANON);
}

TEST(PtySession, ResizeReachesTheProgram) {
  TempDir dir;
  // The WINCH trap prints stty size and exits, so the answer shows that the resize signal reached
  // the program.
  PtySession s(Shell("trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.05; done", dir));
  ASSERT_TRUE(s.WaitForText("ready"));
  s.Resize(30, 100);
  EXPECT_TRUE(s.WaitForText("30 100"));
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
  // The emulated screen itself now has 100 columns on row 30.
  EXPECT_EQ(CodePoints(s.Row(30)), 100u);
}

// Busy for a while, then a burst of lines, then asleep: Settle must wait out
// the burst, and the sleeping program must cost neither output nor CPU.
TEST(PtySession, SettlesAndMeasuresIdleCost) {
  TempDir dir;
  // The counting loop uses enough CPU to pass the 0.05 s check; exec replaces the shell with
  // sleep, which then idles.
  PtySession s(Shell("i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done; "
                     "for n in 1 2 3 4 5 6; do echo tick$n; sleep 0.05; done; exec sleep 30",
                     dir));
  ASSERT_TRUE(s.WaitForText("tick1"));
  const double busy = s.CpuSeconds();
  EXPECT_GT(busy, 0.05);
  ASSERT_TRUE(s.Settle(Millis{500}));
  // tick6 on row 6 shows that all six lines arrived before Settle returned.
  EXPECT_EQ(s.Row(6), "tick6" + std::string(75, ' '));

  const std::size_t bytes = s.BytesReceived();
  const double cpu = s.CpuSeconds();
  s.PumpFor(Millis{500});
  EXPECT_EQ(s.BytesReceived(), bytes);
  EXPECT_LT(s.CpuSeconds() - cpu, 0.05);

  s.Kill(SIGTERM);
  EXPECT_EQ(s.WaitForExit(), ExitStatus::Signaled(SIGTERM));
  // The CPU total is still readable after the exit, and it never drops below the earlier reading.
  EXPECT_GE(s.CpuSeconds(), cpu);
}

}  // namespace
}  // namespace clubdex::e2e
