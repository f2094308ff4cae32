#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommentListing.h"
#include "CommentsFixture.h"
#include "CommentsProgram.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PrinterPorts.h"
#include "TestSupport.h"
#include "WatchingPrinterPort.h"

namespace clubdex::testing {
namespace {

const std::string kEnter(kEnterKey);

// A printed line from printer column 2.
std::string Printed(const std::string& text) { return " " + text + "\r\n"; }

const std::string kHeading = Printed(std::string(75, '=')) +
                             Printed(" Printing a list of all of the manager comments ") +
                             Printed(std::string(75, '='));

std::string Block(int position, const std::string& name, const std::string& date,
                  const std::string& line1) {
  std::string block =
      Printed(std::string(75, '=')) + Printed("Record Number:  " + std::to_string(position)) +
      Printed(Padded(date, 9)) + Printed(Padded(name, 25)) + Printed(Padded(line1, 70));
  for (int line = 2; line <= 13; ++line) block += Printed(std::string(70, ' '));
  return block + Printed(std::string(75, '-')) + "\r\n\r\n";
}

int LineCount(const std::string& bytes) {
  int count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2))
    ++count;
  return count;
}

// The whole program headless: the listing started from the menu, then the
// given keys, read one by one by the listing's poll between records.
class CommentListingTest : public testing::CommentsProgramTest {
 protected:
  const ScreenModel& List(const std::string& file, const std::vector<std::string>& keys) {
    testing::WriteFileBytes(dir / "ClubdexC.Dat", file);
    for (const std::string& key : {std::string(" "), std::string("3"), kEnter})
      terminal.TypeKeys(key);
    for (const std::string& key : keys) terminal.TypeKeys(key);
    RunUntilTheKeysRunOut(terminal);
    return terminal.Presented();
  }

  HeadlessTerminal terminal;
};

TEST_F(CommentListingTest, ThreeRecordsInNameOrderMakeSixtyThreeLines) {
  const ScreenModel& s =
      List(Comment("SMITH", "1/1/91", "smith line") + Comment("JONES", "2/2/91", "jones line") +
               Comment("ADAMS", "3/3/91", "adams line"),
           {});
  EXPECT_EQ(port.Bytes(), kHeading + Block(1, "ADAMS", "3/3/91", "adams line") +
                              Block(2, "JONES", "2/2/91", "jones line") +
                              Block(3, "SMITH", "1/1/91", "smith line"));
  EXPECT_EQ(LineCount(port.Bytes()), 63);
  EXPECT_EQ(port.FinishedJobs(), 1);
  EXPECT_EQ(RowSpan(s, 2, 18, 63),
            "\xBA M A N A G E R S  C O M M E N T S  M E N U  \xBA");  // back at the menu
}

TEST_F(CommentListingTest, NoRecordsPrintTheHeadingOnly) {
  const ScreenModel& s = List("", {});
  EXPECT_EQ(port.Bytes(), kHeading);
  EXPECT_EQ(RowSpan(s, 4, 16, 65), "There are 0 records in the Manager's comments file");
}

// Keys other than Esc are read and dropped between records; Esc seen before
// record 3 stops the listing there for good.
TEST_F(CommentListingTest, EscStopsBeforeTheNextRecord) {
  std::string file;
  for (const char* name : {"A", "B", "C", "D", "E"}) file += Comment(name, "1/1/91", "");
  const ScreenModel& s = List(file, {"x", "y", std::string(kEscKey)});
  EXPECT_EQ(port.Bytes(), kHeading + Block(1, "A", "1/1/91", "") + Block(2, "B", "1/1/91", ""));
  EXPECT_EQ(port.FinishedJobs(), 1);
  EXPECT_EQ(RowSpan(s, 10, 25, 55), "Printing Record Number  3 of  5");
  EXPECT_EQ(RowSpan(s, 16, 22, 58), " Escape pressed.....Printing stopped ");
  EXPECT_EQ(RowSpan(s, 23, 23, 58), " Press any key to continue printing ");
}

// A row as CenterText leaves it, trimmed: inside the frame (rows 4-19) or
// below it.
std::string Framed(const std::string& text) {
  std::string row = "\xBA" + std::string((80 - text.size()) / 2 - 1, ' ') + text;
  row.resize(79, ' ');
  return row + "\xBA";
}
std::string Centered(const std::string& text) {
  std::string row = std::string((80 - text.size()) / 2, ' ') + text;
  return row.erase(row.find_last_not_of(' ') + 1);
}

// A slow printer holds the program inside a block or at the end of the job:
// what the user sees then is what was shown before the bytes went out.
TEST_F(CommentListingTest, ProgressAndStopTextsAreShownBeforeThePrinterTakesThem) {
  testing::WatchingPrinterPort watching(terminal, {10, 16, 23});
  options.printerPort = &watching;
  std::string file;
  for (const char* name : {"A", "B", "C"}) file += Comment(name, "1/1/91", "");
  List(file, {"x", std::string(kEscKey)});
  EXPECT_EQ(watching.ShownWhenSending("Record Number:  1"),
            (std::vector<std::string>{Framed("Printing Record Number  1 of  3"),
                                      Framed(" Press ESC to stop printing "),
                                      Centered("Printing record number  1")}));
  EXPECT_EQ(watching.ShownAtTheEnd(),
            (std::vector<std::string>{Framed("Printing Record Number  2 of  3"),
                                      Framed(" Escape pressed.....Printing stopped "),
                                      Centered(" Press any key to continue printing ")}));
}

// A printer may hold the heading already (a FIFO nobody reads yet): the
// answered prompt is gone by then, and the way out shown.
TEST_F(CommentListingTest, HeadingGoesOutWithThePromptGoneAndTheStopKeyShown) {
  testing::WatchingPrinterPort watching(terminal, {4, 16});
  options.printerPort = &watching;
  List(Comment("A", "1/1/91", ""), {});
  EXPECT_EQ(watching.ShownWhenSending("Printing a list of all of the manager comments"),
            (std::vector<std::string>{Framed(""), Framed(" Press ESC to stop printing ")}));
}

// An Esc that comes during the last block stops nothing, and must not reach
// the menu, where it would quit the program.
TEST_F(CommentListingTest, EscDuringTheLastBlockDoesNotQuitAtTheMenu) {
  const ScreenModel& s = List(Comment("A", "1/1/91", "") + Comment("B", "1/1/91", ""),
                              {"x", "y", std::string(kEscKey)});
  EXPECT_EQ(LineCount(port.Bytes()), 3 + 2 * 20);
  EXPECT_NE(TrimmedRow(s, 2).find("M A N A G E R S  C O M M E N T S  M E N U"), std::string::npos);
}

// Mended: each of two records with one name is printed once.
TEST_F(CommentListingTest, TwoRecordsWithOneNameAreBothListed) {
  List(Comment("SMITH", "1/1/91", "first") + Comment("ADAMS", "2/2/91", "") +
           Comment("SMITH", "3/3/91", "second"),
       {});
  EXPECT_EQ(port.Bytes(), kHeading + Block(1, "ADAMS", "2/2/91", "") +
                              Block(2, "SMITH", "1/1/91", "first") +
                              Block(3, "SMITH", "3/3/91", "second"));
}

}  // namespace
}  // namespace clubdex::testing
