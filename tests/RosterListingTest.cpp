#include "RosterListing.h"

#include <gtest/gtest.h>

#include "KeyTexts.h"
#include "RosterFixture.h"
#include "WatchingPrinterPort.h"

namespace clubdex {
namespace {

using testing::PlayerBytes;
using testing::RowSpan;

const std::string kEnter(kEnterKey), kEsc(kEscKey);

class RosterListingTest : public testing::RosterFixture {
 protected:
  // A key for "Press any key to continue...", typed after the listing's
  // polls have found nothing waiting.
  void AnswerAtTheEnd() {
    terminal.AdvanceClock(1);
    terminal.TypeKeys("x");
  }

  // The names printed, in order, from the listing's field blocks.
  std::vector<std::string> PrintedNames() {
    std::vector<std::string> names;
    for (const std::string& line : PrintedLines()) {
      std::string label = std::string(9, ' ') + "               Player Name: ";
      if (line.rfind(label, 0) == 0) names.push_back(std::string(TrimTrailingBlanks(line.substr(label.size()))));
    }
    return names;
  }
};

TEST_F(RosterListingTest, PrintsHeadingAndOneBlockPerPlayerInNameOrder) {
  WritePlayers(PlayerBytes("SMITH", "1 Main St") + PlayerBytes("ADAMS") + PlayerBytes("JONES"));
  Open();
  terminal.TypeKeys(kEnter);
  AnswerAtTheEnd();
  PrintRosterList(*state);

  std::vector<std::string> lines = PrintedLines();
  ASSERT_EQ(lines.size(), 3u + 3 * 13);
  EXPECT_EQ(lines[0], " " + std::string(75, '='));
  EXPECT_EQ(lines[1], std::string(19, ' ') + "PRINTING A LIST OF ALL PLAYERS AND DATA ");
  EXPECT_EQ(lines[2], " " + std::string(75, '='));
  EXPECT_EQ(lines[3], std::string(9, ' ') + "               Player Name: ADAMS" + std::string(20, ' '));
  EXPECT_EQ(lines[14], " " + std::string(75, '-'));
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[3 + 26 + 1], std::string(9, ' ') + "            Street Address: 1 Main St" + std::string(16, ' '));
  EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"ADAMS", "JONES", "SMITH"}));
  EXPECT_EQ(printer.FinishedJobs(), 1);
  EXPECT_NE(Row(23).find("Press any key to continue..."), std::string::npos);
  EXPECT_NE(Row(10).find("Printing Record number 3 of 3"), std::string::npos);
}

TEST_F(RosterListingTest, EscOnConfirmationPrintsNothing) {
  WritePlayers(PlayerBytes("ADAMS"));
  Open();
  terminal.TypeKeys("q");  // ignored
  terminal.TypeKeys(kEsc);
  PrintRosterList(*state);
  EXPECT_EQ(printer.Bytes(), "");
}

TEST_F(RosterListingTest, EmptyFilePrintsTheHeadingOnly) {
  Open();
  terminal.TypeKeys(kEnter);
  AnswerAtTheEnd();
  PrintRosterList(*state);
  EXPECT_EQ(PrintedLines().size(), 3u);
}

TEST_F(RosterListingTest, EscBetweenPlayersStopsBeforeTheNextBlock) {
  std::string bytes;
  for (const char* name : {"A", "B", "C", "D", "E"}) bytes += PlayerBytes(name);
  WritePlayers(bytes);
  Open();
  terminal.TypeKeys(kEnter);
  // The first record's poll takes "x" (no effect), the second's takes Esc.
  terminal.TypeKeys("x");
  terminal.TypeKeys(kEsc);
  terminal.TypeKeys("k");
  PrintRosterList(*state);
  EXPECT_EQ(PrintedNames(), (std::vector<std::string>{"A"}));
  EXPECT_NE(Row(16).find("<Esc> pressed...Printing stopped"), std::string::npos);
  EXPECT_NE(Row(10).find("Printing Record number 2 of 5"), std::string::npos);
}

// A row as CenterText leaves it, trimmed.
std::string Centered(const std::string& text) { return std::string((80 - text.size()) / 2, ' ') + text; }

// A slow printer holds the program inside a block or at the end of the job:
// what the user sees then is what was shown before the bytes went out.
TEST_F(RosterListingTest, ProgressIsShownBeforeEachBlockAndTheEndBeforeTheJobEnds) {
  WritePlayers(PlayerBytes("A") + PlayerBytes("B") + PlayerBytes("C"));
  testing::WatchingPrinterPort port(terminal, {10, 23});
  Open(&port);
  terminal.TypeKeys(kEnter);
  AnswerAtTheEnd();
  PrintRosterList(*state);
  for (int position = 1; position <= 3; ++position) {
    SCOPED_TRACE(position);
    const std::string number = std::to_string(position);
    EXPECT_EQ(port.ShownWhenSending("Player Name: ", position),
              (std::vector<std::string>{Centered("Printing Record number " + number + " of 3"),
                                        Centered("Printing Record number " + number)}));
  }
  ASSERT_EQ(port.ShownAtTheEnd().size(), 2u);
  EXPECT_EQ(port.ShownAtTheEnd()[1], Centered("Press any key to continue..."));
}

// A printer may hold the heading already (a FIFO nobody reads yet): the
// answered prompt is gone by then, and the way out shown.
TEST_F(RosterListingTest, HeadingGoesOutWithThePromptGoneAndTheStopKeyShown) {
  WritePlayers(PlayerBytes("A"));
  testing::WatchingPrinterPort port(terminal, {4, 16});
  Open(&port);
  terminal.TypeKeys(kEnter);
  AnswerAtTheEnd();
  PrintRosterList(*state);
  EXPECT_EQ(port.ShownWhenSending("PRINTING A LIST OF ALL PLAYERS AND DATA"),
            (std::vector<std::string>{"", Centered("Press <Esc> to stop printing")}));
}

TEST_F(RosterListingTest, StopTextsAreShownBeforeTheJobEnds) {
  WritePlayers(PlayerBytes("A") + PlayerBytes("B") + PlayerBytes("C"));
  testing::WatchingPrinterPort port(terminal, {16, 23});
  Open(&port);
  terminal.TypeKeys(kEnter);
  terminal.TypeKeys(kEsc);
  AnswerAtTheEnd();
  PrintRosterList(*state);
  EXPECT_EQ(port.ShownAtTheEnd(), (std::vector<std::string>{Centered("<Esc> pressed...Printing stopped"),
                                                            Centered("Press any key to continue...")}));
}

TEST_F(RosterListingTest, SameNameTwiceIsListedTwiceWithEachRecord) {
  WritePlayers(PlayerBytes("TWIN", "first") + PlayerBytes("TWIN", "second"));
  Open();
  terminal.TypeKeys(kEnter);
  AnswerAtTheEnd();
  PrintRosterList(*state);
  std::vector<std::string> lines = PrintedLines();
  ASSERT_EQ(lines.size(), 3u + 2 * 13);
  EXPECT_NE(lines[4].find("first"), std::string::npos);
  EXPECT_NE(lines[17].find("second"), std::string::npos);
}

}  // namespace
}  // namespace clubdex
