#include "HelpPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "ScreenRoutines.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

using testing::MissingLines;
using testing::RowSpan;

TEST(HelpKeys, F1AlwaysAndQuestionMarkOnlyWhereNoTextIsTyped) {
  struct Case {
    std::string key;
    HelpKeys keys;
    bool asks;
  };
  for (const Case& c : {Case{std::string(kF1Key), HelpKeys::F1Only, true},
                        Case{std::string(kF1Key), HelpKeys::F1OrQuestionMark, true},
                        Case{"?", HelpKeys::F1OrQuestionMark, true}, Case{"?", HelpKeys::F1Only, false},
                        Case{"/", HelpKeys::F1OrQuestionMark, false},
                        Case{std::string(kF1Key.substr(0, 1)), HelpKeys::F1OrQuestionMark, false}}) {
    SCOPED_TRACE(::testing::PrintToString(c.key));
    EXPECT_EQ(AsksForHelp(c.key, c.keys), c.asks);
  }
}

// The panel stays inside the work area whatever it is given: twelve lines,
// each cut to the panel's width, the rest left out; the key that closes it
// brings back every cell, the cursor and the colours.
TEST(HelpPanel, FitsTheWorkAreaAndPutsTheScreenBack) {
  HeadlessTerminal terminal;
  Console console(terminal);
  DrawTitleBanner(console);
  console.LocateCursor(12, 30);
  console.PutText(std::string(40, '#'), false);
  console.SetColor(0, 7);
  console.LocateCursor(5, 38);
  const ScreenModel before = console.Screen();

  std::vector<std::string> texts;
  for (int i = 1; i <= 14; ++i) texts.push_back("line " + std::to_string(i) + std::string(70, '.'));
  const std::vector<std::string_view> lines(texts.begin(), texts.end());
  terminal.TypeKeys("q");
  terminal.TypeKeys("next");
  ShowHelpPanel(console, lines);

  const ScreenModel& panel = terminal.PresentedHistory().back();
  std::vector<std::string> shown;
  for (int i = 1; i <= 12; ++i) shown.push_back("line " + std::to_string(i) + std::string(60 - 5 - std::to_string(i).size(), '.'));
  EXPECT_EQ(MissingLines(panel, shown), std::vector<std::string>{});
  EXPECT_EQ(MissingLines(panel, {"line 13"}), std::vector<std::string>{"line 13"});
  // The banner and the frame's bottom stay; the panel's corners stand on the
  // first and last rows of the work area.
  for (int row : {1, 3, 20}) EXPECT_EQ(panel.RowText(row), before.RowText(row)) << "row " << row;
  EXPECT_EQ(panel.At(4, 9).code, 0xDA);
  EXPECT_EQ(panel.At(19, 72).code, 0xD9);

  const ScreenModel& after = console.Screen();
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(after.RowText(row), before.RowText(row)) << "row " << row;
  EXPECT_EQ(after.Cursor(), before.Cursor());
  EXPECT_EQ(after.Foreground(), 0);
  EXPECT_EQ(after.Background(), 7);
  EXPECT_TRUE(terminal.KeysLeft());  // only the closing key was taken
}

}  // namespace
}  // namespace clubdex
