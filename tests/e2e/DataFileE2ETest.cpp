// The data file under links and leftovers, printers that must not be written,
// and failures repeated on standard error: the built programs in a real
// terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BuiltPrograms.h"
#include "PtySession.h"

namespace clubdex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLeaveAltScreen = "\x1b[?1049l";

// A player record; mark '*' marks it for deletion.
std::string Player(const std::string& name, char mark = ' ') {
  std::string record = name;
  record.resize(210, ' ');
  return record + mark;
}

// A comment record with only a name and a date.
std::string Comment(const std::string& name) {
  std::string record = name;
  record.resize(25, ' ');
  record += "1/1/91";
  record.resize(944, ' ');
  return record;
}

const std::string kAdamsDeleted =
    "\"ADAMS\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n";

// Waits for the welcome screen and goes on to the menu.
testing::AssertionResult ReachMenu(PtySession& s) {
  if (auto welcome = s.WaitForRow(23, "Press any key to continue..."); !welcome) return welcome;
  s.Send(" ");
  return s.WaitForRow(2, "C L U B D E X   M E N U");
}

// Menu item 4 through its warning, up to its closing key wait.
testing::AssertionResult Purge(PtySession& s) {
  s.Send("4");
  if (auto warning = s.WaitForRow(8, "W A R N I N G"); !warning) return warning;
  s.Send(Keys::Enter);
  if (auto done = s.WaitForRow(23, "Press any key to continue..."); !done) return done;
  return s.WaitForRow(10, "now contains 1 records");
}

// The program's line on standard error, written after it left the
// alternate screen (that is, after the terminal was restored).
testing::AssertionResult NoteAfterRestore(const PtySession& s, const std::string& note) {
  std::size_t noteAt = s.Raw().rfind(note + "\r\n");
  std::size_t restoredAt = s.Raw().rfind(kLeaveAltScreen);
  if (noteAt == std::string::npos) return testing::AssertionFailure() << "no line: " << note;
  if (restoredAt == std::string::npos || noteAt < restoredAt) {
    return testing::AssertionFailure() << "the line came before the terminal was restored";
  }
  return testing::AssertionSuccess();
}

// Answers a framed message once its tone is over, and quits from the menu
// that comes back; the program ends well.
testing::AssertionResult QuitFromAMessageAtTheMenu(PtySession& s, const char* menuTitle) {
  s.PumpFor(std::chrono::milliseconds(700));
  s.Send(" ");
  if (auto menu = s.WaitForRow(2, menuTitle); !menu) return menu;
  s.Send(Keys::Esc);
  if (auto farewell = s.WaitForText("Thank you for using Clubdex"); !farewell) return farewell;
  s.Send(" ");
  if (s.WaitForExit() != ExitStatus::Exited(0)) return testing::AssertionFailure() << "not exit status 0";
  return testing::AssertionSuccess();
}

TEST(DataFileE2E, TwoFoldersLinkingOneFileExcludeEachOtherAndThePurgeKeepsTheLink) {
  TempDir root;
  for (const char* folder : {"a", "b", "shared"}) fs::create_directory(root.Path() / folder);
  const fs::path real = root.Path() / "shared" / "real.dat";
  WriteFileBytes(real, Player("SMITH") + Player("ADAMS", '*'));
  for (const char* folder : {"a", "b"}) {
    fs::create_symlink("../shared/real.dat", root.Path() / folder / "ClubdexM.Dat");
  }

  PtySession first(PtyOptions{.program = kClubdexM, .workDir = root.Path() / "a"});
  ASSERT_TRUE(ReachMenu(first));

  PtySession second(PtyOptions{.program = kClubdexM, .workDir = root.Path() / "b"});
  ASSERT_TRUE(second.WaitForRow(18, "ClubdexM.Dat is in use by another program"));
  second.Send(" ");
  EXPECT_EQ(second.WaitForExit(), ExitStatus::Exited(1));
  EXPECT_TRUE(NoteAfterRestore(second, "ClubdexM: ClubdexM.Dat is in use by another program: " +
                                           fs::canonical(real).string()));

  ASSERT_TRUE(Purge(first));
  EXPECT_TRUE(fs::is_symlink(root.Path() / "a" / "ClubdexM.Dat"));
  EXPECT_EQ(fs::read_symlink(root.Path() / "a" / "ClubdexM.Dat"), "../shared/real.dat");
  EXPECT_EQ(ReadFileBytes(real), Player("SMITH"));
  EXPECT_EQ(ReadFileBytes(root.Path() / "a" / "DELETED.DTA"), kAdamsDeleted);
  EXPECT_FALSE(fs::exists(root.Path() / "shared" / "CdxBOOK.BAK"));
  EXPECT_FALSE(fs::exists(root.Path() / "shared" / "CdxFILT.DAT"));
}

TEST(DataFileE2E, LeftoverBackupOfTheSameFileIsRemovedAtStartAndThePurgeWorks) {
  TempDir dir;
  const fs::path data = dir.Path() / "ClubdexM.Dat";
  WriteFileBytes(data, Player("SMITH") + Player("ADAMS", '*'));
  // What a crash between the purge's link and its unlink leaves.
  fs::create_hard_link(data, dir.Path() / "CdxBOOK.BAK");

  PtySession s(PtyOptions{.program = kClubdexM, .workDir = dir.Path()});
  ASSERT_TRUE(ReachMenu(s));
  EXPECT_FALSE(fs::exists(dir.Path() / "CdxBOOK.BAK"));
  EXPECT_EQ(fs::hard_link_count(data), 1u);
  ASSERT_TRUE(Purge(s));
  EXPECT_EQ(ReadFileBytes(data), Player("SMITH"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "DELETED.DTA"), kAdamsDeleted);
}

// A printer that fails ends the printout, not the program: its message, the
// menu again, and its line on standard error once the program has ended.
TEST(DataFileE2E, FullDiskWhilePrintingIsDiskFullOnScreenAndOnStandardErrorAtTheEnd) {
  struct Case {
    const char* what;
    std::string printer;  // CLUBDEX_PRINTER, empty for PRINTER.TXT
    std::string shell;    // run through /bin/sh -c with this before the program
    std::string note;
  };
  const Case cases[] = {
      {"full device", "/dev/full", "",
       "ClubdexM: Disk full in module CLUBDEXM: /dev/full: No space left on device"},
      {"file size limit", "", "trap '' XFSZ; ulimit -f 0; ",
       "ClubdexM: Disk full in module CLUBDEXM: PRINTER.TXT: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("ADAMS"));
    PtyOptions options{.program = kClubdexM, .workDir = dir.Path()};
    if (!c.printer.empty()) options.env.emplace_back("CLUBDEX_PRINTER", c.printer);
    if (!c.shell.empty()) {
      options.program = "/bin/sh";
      options.args = {"-c", c.shell + "exec '" + kClubdexM + "'"};
    }
    PtySession s(options);
    ASSERT_TRUE(ReachMenu(s));
    s.Send("3");
    ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to print a list of all Records"));
    s.Send(Keys::Enter);
    ASSERT_TRUE(s.WaitForRow(22, "Disk full"));
    ASSERT_TRUE(QuitFromAMessageAtTheMenu(s, "C L U B D E X   M E N U"));
    EXPECT_TRUE(NoteAfterRestore(s, c.note));
    EXPECT_FALSE(s.AltScreen());
  }
}

// Printers that are refused: the message on the screen, the menu again, the
// line on standard error once the program has ended and the terminal is
// restored, and not a byte written anywhere.
TEST(DataFileE2E, RefusedPrinterIsReportedAndNothingIsWritten) {
  struct Program {
    std::string path;
    const char* menuTitle;
    const char* listingPrompt;
  };
  const Program roster{kClubdexM, "C L U B D E X   M E N U",
                       "Press <Enter> to print a list of all Records"};
  const Program comments{kClubdexC, "M A N A G E R S  C O M M E N T S  M E N U",
                         "Press <ENTER> to print a list of all manager comments"};
  struct Case {
    const char* what;
    const Program& program;
    std::string printer;  // CLUBDEX_PRINTER, empty for PRINTER.TXT planted as a link
    std::string message;
    std::string note;
  };
  const std::string linkNote =
      "PRINTER.TXT: Is a symbolic link; rename it or point CLUBDEX_PRINTER at the file you mean";
  const Case cases[] = {
      {"the roster's data file", roster, "ClubdexM.Dat", "Path/File access error",
       "ClubdexM: Path/File access error in module CLUBDEXM: ClubdexM.Dat: "
       "Is Clubdex's own file ClubdexM.Dat"},
      {"a command the shell cannot find", roster, "|nonexistent-cmd", "Device unavailable",
       "ClubdexM: Device unavailable in module CLUBDEXM: |nonexistent-cmd: "
       "Exit status 127: command not found"},
      {"PRINTER.TXT a link, roster", roster, "", "Path/File access error",
       "ClubdexM: Path/File access error in module CLUBDEXM: " + linkNote},
      {"PRINTER.TXT a link, comments", comments, "", "Path/File access error",
       "ClubdexC: Path/File access error in module CLUBDEXC: " + linkNote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    const fs::path dir = root.Path() / "data";
    fs::create_directory(dir);
    const std::string players = Player("ADAMS") + Player("BAKER");
    const std::string remarks = Comment("ADAMS");
    const std::string outside = "alias ls='ls --color'\n";
    WriteFileBytes(dir / "ClubdexM.Dat", players);
    WriteFileBytes(dir / "ClubdexC.Dat", remarks);
    WriteFileBytes(root.Path() / ".bashrc", outside);
    PtyOptions options{.program = c.program.path, .workDir = dir};
    if (c.printer.empty()) {
      fs::create_symlink(root.Path() / ".bashrc", dir / "PRINTER.TXT");
    } else {
      options.env.emplace_back("CLUBDEX_PRINTER", c.printer);
    }
    PtySession s(options);
    ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
    s.Send(" ");
    ASSERT_TRUE(s.WaitForRow(2, c.program.menuTitle));
    s.Send("3");
    ASSERT_TRUE(s.WaitForRow(4, c.program.listingPrompt));
    s.Send(Keys::Enter);
    ASSERT_TRUE(s.WaitForRow(22, c.message));
    ASSERT_TRUE(QuitFromAMessageAtTheMenu(s, c.program.menuTitle));
    EXPECT_TRUE(NoteAfterRestore(s, c.note));
    EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"), players);
    EXPECT_EQ(ReadFileBytes(dir / "ClubdexC.Dat"), remarks);
    EXPECT_EQ(ReadFileBytes(root.Path() / ".bashrc"), outside);
  }
}

// A print command gets none of the program's files: with the data file's
// lock, a command left running would keep every other program out.
TEST(DataFileE2E, PrintCommandInheritsNeitherTheDataFileNorItsLock) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", Player("ADAMS"));
  const fs::path out = dir.Path() / "out";
  // The command reads the listing after all, so that the program never
  // meets a closed pipe.
  PtySession s(PtyOptions{
      .program = kClubdexM,
      .workDir = dir.Path(),
      .env = {{"CLUBDEX_PRINTER", "|ls -l /proc/self/fd > '" + out.string() + "'; cat > /dev/null"}}});
  ASSERT_TRUE(ReachMenu(s));
  s.Send("3");
  ASSERT_TRUE(s.WaitForRow(4, "Press <Enter> to print a list of all Records"));
  s.Send(Keys::Enter);
  ASSERT_TRUE(s.WaitForRow(23, "Press any key to continue..."));
  s.Send(" ");  // taken once the command has ended
  ASSERT_TRUE(s.WaitForRow(2, "C L U B D E X   M E N U"));
  const std::string descriptors = ReadFileBytes(out);
  EXPECT_NE(descriptors.find(" 0 -> pipe:"), std::string::npos) << descriptors;
  // Neither the data file nor ClubdexM.Dat.lock.
  EXPECT_EQ(descriptors.find("ClubdexM.Dat"), std::string::npos) << descriptors;
}

}  // namespace
}  // namespace clubdex::e2e
