#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "PtySession.h"

namespace clubdex::e2e {
namespace {

const std::string kClubdexM = std::string(CLUBDEX_BIN_DIR) + "/ClubdexM";

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both real programs in one terminal: the roster program hands over to the
// comments program beside it, a comment is entered there, and the comments
// program hands back.
TEST(CommentsProgramE2E, RoundTripFromTheRosterMenuThroughACommentAndBack) {
  TempDir dir;
  std::ofstream(dir.Path() / "ClubdexM.Dat", std::ios::binary)
      << Padded("ADAMS", 211) + Padded("BAKER", 211);
  PtySession s(PtyOptions{.program = kClubdexM, .workDir = dir.Path()});
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(4, "There are 2 records in the ClubdexM.Dat file"));

  s.Send("7");
  ASSERT_TRUE(s.WaitForRow(18, "There are no records in the ClubdexC.Dat  file"));
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  EXPECT_EQ(s.Text(18, 18, 46), "There are no records in the ClubdexC.Dat  file");
  EXPECT_EQ(s.Text(12, 31, 20), " Welcome to Clubdex ");
  EXPECT_EQ(s.Text(8, 18, 2), "\u2588\u2588");
  EXPECT_EQ(s.Text(9, 19, 2), "\u2591\u2591");
  EXPECT_EQ(s.Text(10, 20, 2), "\u2554\u2550");
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "ClubdexC.Dat"), 0u);

  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R S  C O M M E N T S  M E N U"));
  ASSERT_TRUE(s.WaitForRow(4, "There are 0 records in the Manager's comments file"));
  s.Send("m");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Enter Date:?"));
  s.Send("1/2/91");
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Player Name:"));
  s.Send("smith");
  s.Send(Keys::Enter);
  s.Send("Good arm");
  s.Send(Keys::PgDn);
  s.Send("Captain");
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put into file? (Y/N"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(4, "There are 1 records in the Manager's comments file"));

  std::string expected = Padded("SMITH", 25) + Padded("1/2/91", 9) + Padded("Good arm", 70) +
                         std::string(11 * 70, ' ') + Padded("Captain", 70);
  EXPECT_EQ(ReadFile(dir.Path() / "ClubdexC.Dat"), expected);

  s.Send("4");
  ASSERT_TRUE(s.WaitForRow(18, " 2 records in ClubdexM.Dat have been sorted and indexed"));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));
  ASSERT_TRUE(s.WaitForRow(4, "There are 2 records in the ClubdexM.Dat file"));

  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(12, " Thank you for using Clubdex "));
  EXPECT_EQ(s.WaitForExit(std::chrono::seconds(8)), ExitStatus::Exited(0));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' ')) << row;
  termios modes = s.TtyModes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(s.Cursor().visible);
}

}  // namespace
}  // namespace clubdex::e2e
