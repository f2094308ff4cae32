#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"
#include "RosterSteps.h"
#include "StoredRecords.h"

namespace clubdex::e2e {
namespace {

using testing::Padded;

// Both real programs in one terminal: the roster program hands over to the
// comments program beside it, a comment is entered there, and the comments
// program hands back.
TEST(CommentsProgramE2E, RoundTripFromTheRosterMenuThroughACommentAndBack) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Padded("ADAMS", 211) + Padded("BAKER", 211));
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
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put into file? (Y/N)"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(4, "There are 1 records in the Manager's comments file"));

  std::string expected = Padded("SMITH", 25) + Padded("1/2/91", 9) + Padded("Good arm", 70) +
                         std::string(11 * 70, ' ') + Padded("Captain", 70);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexC.Dat"), expected);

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

// The comments program started in a folder, at its menu.
void StartCommentsAtMenu(PtySession& s) {
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R S  C O M M E N T S  M E N U"));
}

// Refused dates are asked again on their own row: the banner, the frame and
// the form stay exactly where they were.
TEST(CommentsProgramE2E, SixRefusedDatesLeaveTheFrameWhole) {
  TempDir dir;
  PtySession s(PtyOptions{.program = kClubdexC, .workDir = dir.Path()});
  StartCommentsAtMenu(s);
  s.Send("1");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Enter Date:?"));
  ASSERT_TRUE(s.Settle());
  std::vector<std::string> before;
  for (int row = 1; row <= 20; ++row) before.push_back(s.Row(row));
  const std::string titleBefore = s.Text(2, 18, 46);  // the clock runs beside it
  for (int refusal = 1; refusal <= 6; ++refusal) {
    SCOPED_TRACE(refusal);
    s.Send("a,b");
    s.Send(Keys::Enter);
    ASSERT_TRUE(s.WaitForRow(22, "Redo from start"));
    ASSERT_TRUE(s.Settle());
    for (int row = 1; row <= 20; ++row) {
      SCOPED_TRACE(row);
      if (row == 2) {
        EXPECT_EQ(s.Text(2, 18, 46), titleBefore);
      } else {
        EXPECT_EQ(s.Row(row), before[row - 1]);
      }
    }
  }
  s.Send("1/2/91");
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Player Name:"));
  ASSERT_TRUE(s.Settle());
  EXPECT_EQ(s.Text(5, 1, 20), "\u2551Enter Date:? 1/2/91");
  EXPECT_EQ(s.Text(6, 1, 2), "\u2551 ");
  // The message went with the accepted date; the entry's keys took the row.
  EXPECT_EQ(s.Row(22).find("Redo from start"), std::string::npos);
  EXPECT_NE(s.Row(22).find("<Enter> Next line"), std::string::npos) << s.Row(22);
}

// Letters the code page lacks, typed in a UTF-8 terminal, reach the date,
// the name and the lines as their nearest (ř r, ł l), the name stored in
// capitals; the viewer finds the record by the surname typed without its
// accent, without a message.
TEST(CommentsProgramE2E, LettersTheCodePageLacksAreTypedAsTheirNearest) {
  TempDir dir;
  PtySession s(PtyOptions{.program = kClubdexC, .workDir = dir.Path()});
  StartCommentsAtMenu(s);
  s.Send("1");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "Enter Date:?"));
  s.Send("1. z\u00e1\u0159\u00ed\r");
  ASSERT_TRUE(s.WaitForRow(5, "Player Name:"));
  s.Send("w\u00f3jcik, \u0142ukasz\r");
  s.Send("\u0141\u00f3d\u017a");
  ASSERT_TRUE(s.WaitUntil([&] { return s.Text(7, 5, 4) == "L\u00f3dz"; }, "the line as typed"));
  s.Send(Keys::PgDn);
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "Is this correct and ready to put into file? (Y/N)"));
  s.Send("y");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to Enter and/or edit a record"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexC.Dat"),
            Padded("WOJCIK, LUKASZ", 25) + Padded("1. z\xA0r\xA1", 9) + Padded("L\xA2" "dz", 70) +
                std::string(12 * 70, ' '));
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R S  C O M M E N T S  M E N U"));
  s.Send("2");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to view a comment"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(5, "PlayerName:"));
  s.Send("wojcik\r");
  ASSERT_TRUE(s.WaitForRow(4, "Record Number: 1 of 1"));
  ASSERT_TRUE(s.WaitForRow(21, "<E>dit"));
  EXPECT_EQ(s.Text(5, 2, 14), "WOJCIK, LUKASZ");
  EXPECT_EQ(s.Row(22).find("has no comments"), std::string::npos);
}

std::string Line(const std::string& text) { return " " + text + "\r\n"; }

// The listing's printed block of a record with only a name and a date.
std::string ListedBlock(int position, const std::string& name) {
  std::string block = Line(std::string(75, '=')) +
                      Line("Record Number:  " + std::to_string(position)) + Line(Padded("1/1/91", 9)) +
                      Line(Padded(name, 25));
  for (int line = 1; line <= 13; ++line) block += Line(std::string(70, ' '));
  return block + Line(std::string(75, '-')) + "\r\n\r\n";
}

// A printer that takes bytes only when the test reads them: a FIFO whose
// buffer is one page, filled in advance so that the program is held once it
// has written `room` bytes.
class SlowPrinter {
 public:
  SlowPrinter(const std::filesystem::path& path, std::size_t room) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
    readEnd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int writeEnd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (readEnd_ < 0 || writeEnd < 0) throw std::runtime_error("open fifo");
    int capacity = ::fcntl(writeEnd, F_SETPIPE_SZ, 4096);
    if (capacity < 0 || static_cast<std::size_t>(capacity) <= room) {
      throw std::runtime_error("F_SETPIPE_SZ");
    }
    filler_ = static_cast<std::size_t>(capacity) - room;
    std::string filler(filler_, 'F');
    if (::write(writeEnd, filler.data(), filler.size()) != static_cast<ssize_t>(filler.size())) {
      throw std::runtime_error("filling the fifo");
    }
    ::close(writeEnd);
  }
  ~SlowPrinter() { ::close(readEnd_); }
  SlowPrinter(const SlowPrinter&) = delete;
  SlowPrinter& operator=(const SlowPrinter&) = delete;

  // Takes all that is waiting, which lets the program go on.
  void Drain() {
    char bytes[8192];
    ssize_t count;
    while ((count = ::read(readEnd_, bytes, sizeof bytes)) > 0) taken_.append(bytes, count);
  }
  // What the program printed, without the filler.
  std::string Printed() const { return taken_.size() > filler_ ? taken_.substr(filler_) : ""; }

 private:
  int readEnd_ = -1;
  std::size_t filler_ = 0;
  std::string taken_;
};

// Esc typed while a slow printer holds record 2 of 5 stops the job there, as
// it does a print command's: the printer gets nothing more, and the key does
// not reach the menu, where it would quit.
TEST(CommentsProgramE2E, EscWhileASlowPrinterHoldsARecordStopsTheJobThere) {
  TempDir dir;
  std::string file;
  for (const char* name : {"A", "B", "C", "D", "E"}) file += Padded(name, 25) + Padded("1/1/91", 919);
  WriteFileBytes(dir.Path() / "ClubdexC.Dat", file);
  const std::string heading = Line(std::string(75, '=')) +
                              Line(" Printing a list of all of the manager comments ") +
                              Line(std::string(75, '='));
  const std::string upToRecord2 = heading + ListedBlock(1, "A");
  // Room for the heading, record 1 and part of record 2.
  SlowPrinter printer(dir.Path() / "printer", upToRecord2.size() + 500);
  PtySession s(PtyOptions{.program = kClubdexC,
                          .workDir = dir.Path(),
                          .env = {{"CLUBDEX_PRINTER", (dir.Path() / "printer").string()}}});
  StartCommentsAtMenu(s);
  s.Send("3");
  ASSERT_TRUE(s.WaitForRow(4, "Press <ENTER> to print a list of all manager comments"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(10, "Printing Record Number  2 of  5"));
  ASSERT_TRUE(s.Settle());
  s.Send(Keys::Esc);
  ASSERT_TRUE(s.WaitForRow(22, "Printing stopped"));
  printer.Drain();
  const std::string printed = printer.Printed();
  EXPECT_GT(printed.size(), upToRecord2.size());
  EXPECT_EQ((upToRecord2 + ListedBlock(2, "B")).substr(0, printed.size()), printed);
  s.PumpFor(kMessageTone);
  s.Send(" ");
  ASSERT_TRUE(s.WaitForRow(4, "There are 5 records in the Manager's comments file"));
  ASSERT_TRUE(s.Settle(Millis{500}));
  EXPECT_TRUE(s.Running());
  EXPECT_NE(s.Row(2).find("M A N A G E R S  C O M M E N T S  M E N U"), std::string::npos);
  printer.Drain();
  EXPECT_EQ(printer.Printed(), printed);
}

}  // namespace
}  // namespace clubdex::e2e
