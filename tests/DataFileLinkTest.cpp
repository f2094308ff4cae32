// One data file, one lock and one purge, whatever names lead to the file; a
// data file that is no plain file is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CommentsProgram.h"
#include "DataFilePath.h"
#include "Failure.h"
#include "KeyTexts.h"
#include "KeyedRecordFile.h"
#include "RosterFixture.h"
#include "RosterPurge.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::TrimmedRow;
using testing::WriteFileBytes;

// Kept as a std::string so it can be passed to TypeKeys the same way as the other typed keys.
const std::string kEnter(kEnterKey);

// Two team folders and a shared one; the data file lives in the shared one
// and each team folder names it through a relative symbolic link.
class DataFileLinkTest : public ::testing::Test {
 protected:
  // Every test starts with empty folders named a, b and shared under its own temporary root, and
  // it builds its links inside them.
  DataFileLinkTest() {
    for (const char* folder : {"a", "b", "shared"}) fs::create_directory(root / folder);
  }

  // The default target is relative, so it is resolved from each link's own folder:
  // a/../shared/real.dat and b/../shared/real.dat name the same file. The target does not have to
  // exist when the links are made.
  void LinkBoth(const std::string& target = "../shared/real.dat") {
    fs::create_symlink(target, root / "a" / "ClubdexM.Dat");
    fs::create_symlink(target, root / "b" / "ClubdexM.Dat");
  }

  // The temporary folder that holds all three folders; the tests join names onto it with / and
  // pass Path() where a plain path is needed.
  TempDir root;
};

// Runs a program on the data folder until it ends, the key after its
// framed message typed once the tone is over; its exit status.
int RunToTheEnd(const std::function<void(Console&, const ProgramOptions&)>& program, const fs::path& folder,
                HeadlessTerminal& terminal) {
  ProgramOptions options;
  options.dataDirectory = folder;
  CapturedPrinterPort printer;
  options.printerPort = &printer;
  // The clock moves forward before the key is queued, so the "k" arrives after the message's tone
  // has finished and dismisses the message.
  terminal.AdvanceClock(1);  // past the message's tone
  terminal.TypeKeys("k");
  Console console(terminal);
  // A program ends by throwing ProgramExited, and the status it carries is the result.
  try {
    program(console, options);
  } catch (const ProgramExited& exited) {
    return exited.status;
  }
  // If the program returns without exiting, -1 comes back; no case here expects -1.
  return -1;
}

TEST_F(DataFileLinkTest, NamesResolveToTheRealFile) {
  WriteFileBytes(root / "shared" / "real.dat", "");
  // This is a relative link one level deep, and b/chain then links to it by its absolute name,
  // giving a chain of two links.
  fs::create_symlink("../shared/real.dat", root / "a" / "relative");
  fs::create_symlink(root / "a" / "relative", root / "b" / "chain");
  // The dangling link's target does not exist, yet the expected result is still the resolved
  // target path rather than the link itself.
  fs::create_symlink("../shared/later.dat", root / "a" / "dangling");
  // Here the folder is the link, so the file name is reached through a linked directory rather
  // than through a linked file.
  fs::create_directory_symlink(root / "shared", root / "via");
  // These two links point at each other, and for that loop the expected result is the name passed
  // in, unchanged.
  fs::create_symlink("loop2", root / "a" / "loop1");
  fs::create_symlink("loop1", root / "a" / "loop2");
  // The expected paths are built from the canonical root, so they match results in which every
  // link along the way has been resolved.
  const fs::path real = fs::canonical(root.Path()) / "shared";
  struct Case {
    fs::path name;
    fs::path expected;
  };
  for (const Case& c : {Case{root / "a" / "relative", real / "real.dat"},
                        Case{root / "b" / "chain", real / "real.dat"},
                        Case{root / "a" / "dangling", real / "later.dat"},
                        Case{root / "via" / "real.dat", real / "real.dat"},
                        Case{root / "shared" / "real.dat", real / "real.dat"},
                        Case{root / "a" / "loop1", root / "a" / "loop1"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealDataFilePath(c.name), c.expected);
  }
}

// Both folders lock through their links, so the lock belongs to the shared file rather than to
// either name.
TEST_F(DataFileLinkTest, TwoFoldersLinkingOneFileShareOneLock) {
  LinkBoth();
  KeyedRecordFile first(root / "a", RosterFileParams());
  KeyedRecordFile second(root / "b", RosterFileParams());
  ASSERT_TRUE(first.Lock());
  EXPECT_FALSE(second.Lock());
  // The lock file is created next to the real file under shared, and no lock file appears next to
  // the link in a.
  EXPECT_TRUE(fs::exists(root / "shared" / "real.dat.lock"));
  EXPECT_FALSE(fs::exists(root / "a" / "ClubdexM.Dat.lock"));
  // Once the first holder releases the lock, the other folder can take it.
  first.Release();
  EXPECT_TRUE(second.Lock());
}

TEST_F(DataFileLinkTest, FitnessOfTheDataFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    DataFileFitness::Verdict verdict;
    std::string fitnessWhat;
  };
  // A missing file is usable. The device case is a link to /dev/null, which is followed, so its
  // verdict is about the device. The hard-link case gives the file a second name, so its link
  // count is 2.
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, DataFileFitness::Verdict::Usable, ""},
      {"plain", [](const fs::path& p) { WriteFileBytes(p, PlayerBytes("SMITH")); },
       DataFileFitness::Verdict::Usable, ""},
      {"directory", [](const fs::path& p) { fs::create_directory(p); },
       DataFileFitness::Verdict::NotRegularFile, "Is a directory"},
      {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
       DataFileFitness::Verdict::NotRegularFile, "Is a FIFO"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       DataFileFitness::Verdict::NotRegularFile, "Is a character device"},
      {"hard link",
       [](const fs::path& p) {
         WriteFileBytes(p, PlayerBytes("SMITH"));
         fs::create_hard_link(p, p.parent_path() / "copy.dat");
       },
       DataFileFitness::Verdict::OtherHardLinks, "Has 2 names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so a directory, FIFO or extra name left by one case cannot
    // affect the next.
    TempDir dir;
    c.make(dir / "ClubdexM.Dat");
    KeyedRecordFile records(dir.Path(), RosterFileParams());
    // The lock is taken before Open, the same order the programs use.
    ASSERT_TRUE(records.Lock());
    DataFileFitness fitness = records.Open();
    EXPECT_EQ(fitness.verdict, c.verdict);
    EXPECT_EQ(fitness.what, c.fitnessWhat);
  }
}

TEST_F(DataFileLinkTest, BackupThatIsTheDataFileIsRemovedAndAnyOtherKept) {
  TempDir dir;
  WriteFileBytes(dir / "ClubdexM.Dat", PlayerBytes("SMITH"));
  // The backup name is a second hard link to the data file. Open removes that name and reports
  // Usable rather than OtherHardLinks, and the data bytes stay as they were.
  fs::create_hard_link(dir / "ClubdexM.Dat", dir / "CdxBOOK.BAK");
  KeyedRecordFile records(dir.Path(), RosterFileParams());
  ASSERT_TRUE(records.Lock());
  EXPECT_EQ(records.Open().verdict, DataFileFitness::Verdict::Usable);
  EXPECT_FALSE(fs::exists(dir / "CdxBOOK.BAK"));
  EXPECT_EQ(ReadFileBytes(dir / "ClubdexM.Dat"), PlayerBytes("SMITH"));

  // This backup is a separate file with the same bytes. It is kept, which shows the decision
  // depends on which file it is and not on its contents.
  WriteFileBytes(dir / "CdxBOOK.BAK", PlayerBytes("SMITH"));  // same bytes, another file
  EXPECT_EQ(records.Open().verdict, DataFileFitness::Verdict::Usable);
  EXPECT_EQ(ReadFileBytes(dir / "CdxBOOK.BAK"), PlayerBytes("SMITH"));
}

// No lock is taken here. Opening a FIFO for reading normally blocks until a writer appears, so
// Open has to refuse it without opening it, and nothing may be left open afterwards.
TEST_F(DataFileLinkTest, OpenRefusesAFifoWithoutWaitingForAWriter) {
  TempDir dir;
  ::mkfifo((dir / "ClubdexM.Dat").c_str(), 0644);
  KeyedRecordFile records(dir.Path(), RosterFileParams());
  const DataFileFitness fitness = records.Open();
  EXPECT_EQ(fitness.verdict, DataFileFitness::Verdict::NotRegularFile);
  EXPECT_EQ(fitness.what, "Is a FIFO");
  EXPECT_FALSE(records.File().IsOpen());
}

// The roster program started headless in a folder whose data file is unfit:
// a framed message naming it, exit status 1, the line for standard error,
// and nothing written.
TEST_F(DataFileLinkTest, ProgramRefusesAnUnfitDataFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string message;
    std::string reason;
  };
  const Case cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directory(p); },
       "ClubdexM.Dat is not a regular file and cannot be used", "Is a directory"},
      {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
       "ClubdexM.Dat is not a regular file and cannot be used", "Is a FIFO"},
      {"hard link",
       [](const fs::path& p) {
         WriteFileBytes(p, PlayerBytes("SMITH"));
         fs::create_hard_link(p, p.parent_path() / "other.dat");
       },
       "ClubdexM.Dat has other hard links and cannot be used", "Has 2 names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path data = dir / "ClubdexM.Dat";
    c.make(data);
    HeadlessTerminal terminal;
    // Exit status 1 is expected for every kind of unfit file.
    EXPECT_EQ(RunToTheEnd(RunRosterProgram, dir.Path(), terminal), 1);
    bool framedMessageShown = false;
    // Any screen shown during the run counts if it has the message on row 22 and the frame cell at
    // row 21, column 10.
    for (const ScreenModel& shown : terminal.PresentedHistory()) {
      framedMessageShown |= shown.RowText(22).find(c.message) != std::string::npos &&
                            shown.At(21, 10).code == 218;
    }
    EXPECT_TRUE(framedMessageShown);
    // The note for standard error joins the program name, the message, the canonical path of the
    // data file and the reason, each separated by ": ".
    EXPECT_EQ(terminal.ExitNotes(),
              std::vector<std::string>{"ClubdexM: " + c.message + ": " +
                                       (fs::canonical(dir.Path()) / "ClubdexM.Dat").string() +
                                       ": " + c.reason});
    // The lock file exists but is empty.
    EXPECT_EQ(fs::file_size(dir / "ClubdexM.Dat.lock"), 0u);
    // Only the hard-link case leaves a plain file here, and its player bytes must be unchanged.
    if (fs::is_regular_file(data)) {
      EXPECT_EQ(ReadFileBytes(data), PlayerBytes("SMITH"));
    }
  }
}

TEST_F(DataFileLinkTest, CommentsProgramRefusesAnUnfitDataFileAlike) {
  // The data file is a directory in folder a, and folder b reaches it through a relative link.
  fs::create_directory(root / "a" / "ClubdexC.Dat");
  fs::create_symlink("../a/ClubdexC.Dat", root / "b" / "ClubdexC.Dat");
  HeadlessTerminal terminal;
  EXPECT_EQ(RunToTheEnd(RunCommentsProgram, root / "b", terminal), 1);
  EXPECT_EQ(terminal.ExitNotes(),
            std::vector<std::string>{
                "ClubdexC: ClubdexC.Dat is not a regular file and cannot be used: " +
                (fs::canonical(root.Path()) / "a" / "ClubdexC.Dat").string() + ": Is a directory"});
  // The lock is created beside the resolved directory in a, and the link in b is left as a link.
  EXPECT_TRUE(fs::exists(root / "a" / "ClubdexC.Dat.lock"));
  EXPECT_TRUE(fs::is_symlink(root / "b" / "ClubdexC.Dat"));
}

TEST_F(DataFileLinkTest, InUseIsRepeatedOnStandardErrorWithTheRealFile) {
  LinkBoth();
  WriteFileBytes(root / "shared" / "real.dat", PlayerBytes("SMITH"));
  KeyedRecordFile first(root / "a", RosterFileParams());
  // The first holder keeps the lock for the rest of the test, so the program run on folder b finds
  // the file in use.
  ASSERT_TRUE(first.Lock());
  ProgramOptions options;
  options.dataDirectory = root / "b";
  HeadlessTerminal terminal;
  terminal.TypeKeys("k");
  Console console(terminal);
  EXPECT_THROW(RunRosterProgram(console, options), ProgramExited);
  // The refusal appears on screen on row 18 and is repeated in the exit note, which names the
  // resolved file under shared.
  EXPECT_EQ(TrimmedRow(terminal.Presented(), 18),
            std::string(19, ' ') + "ClubdexM.Dat is in use by another program");
  EXPECT_EQ(terminal.ExitNotes(),
            std::vector<std::string>{"ClubdexM: ClubdexM.Dat is in use by another program: " +
                                     (fs::canonical(root.Path()) / "shared" / "real.dat").string()});
}

// The purge run from a folder whose data file is a link: the real file is
// replaced, the link stays a link, DELETED.DTA is written where the user is.
class PurgeThroughLinkTest : public testing::RosterFixture {};

TEST_F(PurgeThroughLinkTest, RealFileIsPurgedAndTheLinkStays) {
  TempDir shared;
  // ADAMS is stored with the '*' flag and SMITH without it, so the purge should remove only ADAMS.
  WriteFileBytes(shared / "real.dat", PlayerBytes("SMITH") + PlayerBytes("ADAMS", "", '*'));
  fs::create_symlink(shared / "real.dat", dir / "ClubdexM.Dat");
  Open();
  // These two keys answer the purge's prompts before it runs.
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys("x");  // "Press any key to continue..."
  PurgeMarkedRecords(*state);
  EXPECT_TRUE(fs::is_symlink(dir / "ClubdexM.Dat"));
  EXPECT_EQ(ReadFileBytes(shared / "real.dat"), PlayerBytes("SMITH"));
  // The removed record is written to DELETED.DTA in the user's folder as one line of quoted,
  // comma-separated fields ending in CRLF.
  EXPECT_EQ(ReadFileBytes(dir / "DELETED.DTA"),
            "\"ADAMS\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
  // The purge's work files are removed again, and neither the shared folder nor the user's folder
  // keeps them.
  for (const char* work : {"CdxFILT.DAT", "CdxBOOK.BAK"}) {
    EXPECT_FALSE(fs::exists(shared / work)) << work;
    EXPECT_FALSE(fs::exists(dir / work)) << work;
  }
  EXPECT_EQ(state->records.RecordCount(), 1);
}

}  // namespace
}  // namespace clubdex
