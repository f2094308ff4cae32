/*
 * Runs the browsing shared by both programs. Run loops on the start screen until the program's
 * LookUp gives a position. Browse then shows one record per key, wrapping with PgUp and PgDn,
 * finding with F and passing other keys to ActOnKey. The find text is held by reference in the
 * shared state, so it outlives the browser.
 */
#include "RecordBrowser.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "FindPrompt.h"
#include "KeyTexts.h"
#include "LineInput.h"
#include "Printout.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

// The keys every browser has, after the program's own in its help panel.
constexpr std::string_view kBrowsingKeys[] = {
    "<PgDn> <PgUp>  next / previous record in name order",
    "<F>            find the next record that holds a text",
    "<Esc>          back to the Main Menu",
};

}  // namespace

RecordBrowser::RecordBrowser(ProgramState& state, Texts texts, std::span<const FieldSpan> findFields)
    : console_(state.console),
      records_(state.records),
      texts_(texts),
      findFields_(findFields),
      lastFindText_(state.lastFindText) {
  helpLines_.assign(texts_.ownKeys.begin(), texts_.ownKeys.end());
  helpLines_.insert(helpLines_.end(), std::begin(kBrowsingKeys), std::end(kBrowsingKeys));
}

void RecordBrowser::Run() {
  // False once Esc is pressed there. A look-up giving nothing shows the start screen again, and
  // leaving Browse ends Run.
  while (ShowEnterOrEscScreen(console_, texts_.title, texts_.enterLine,
                              "Press <Esc> to return to Main Menu")) {
    if (std::optional<int> position = LookUp()) {
      Browse(*position);
      return;
    }
  }
}

std::optional<std::string> RecordBrowser::AskForName(std::string_view askLine, std::string_view prompt,
                                                     std::string_view emptyMessage) {
  ClearWorkArea(console_);
  CenterText(console_, 4, askLine);
  console_.LocateCursor(5, 7);
  std::string name = UpperCaseLetters(ReadLineInFrame(console_, prompt, false, kKeyLength));
  if (!name.empty()) return name;
  ShowMessage(console_, emptyMessage);
  return std::nullopt;
}

int RecordBrowser::PositionOfName(std::string_view name) {
  if (int found = records_.LookUpName(name)) return found;
  // Trailing blanks are dropped both from the message and from the name NearestPosition is given.
  name = TrimTrailingBlanks(name);
  ShowMessage(console_, std::string(name) + std::string(texts_.notFound));
  const int nearest = records_.NearestPosition(name);
  // A nearest position past the last record means the name sorts after every stored one: with 5
  // records, 6 becomes 1.
  return nearest > records_.RecordCount() ? 1 : nearest;
}

// The record, its number and the commands go out together before the one
// key wait, so that the first key pressed acts.
void RecordBrowser::Browse(int position) {
  bool wentRound = false;
  for (;;) {
    ShowRecord(position);
    ShowRecordNumber(position);
    // The went-round note shows on one screen only; the flag is cleared so the next key's screen
    // lacks it.
    if (std::exchange(wentRound, false)) ShowSearchWentRound(console_);
    CenterText(console_, 21, texts_.commands);
    CenterText(console_, 22, "<PgUp> for Previous record     <PgDn> for Next record");
    CenterText(console_, 23, "Press <Esc> to return to the Main Menu");
    WaitKeyWithHelp(console_, helpLines_);
    const std::string& key = console_.LastKey();
    if (key == kEscKey) return;
    if (key == kPgDnKey) {
      ++position;
    } else if (key == kPgUpKey) {
      --position;
    } else if (key == "F") {
      // FindAndMove moves position itself; a WentRound end is noted on the next screen.
      wentRound = FindAndMove(console_, records_, position, findFields_, lastFindText_) == FindEnd::WentRound;
    } else if (!ActOnKey(key, position)) {
      ShowMessage(console_, texts_.wrongKeyMessage);
    }
    // Every key passes through here, a program key too. With 3 records, PgDn from 3 gives 4, which
    // wraps to 1, and PgUp from 1 gives 0, which wraps to 3.
    position = Wrapped(position);
  }
}

void RecordBrowser::ShowRecordNumber(int position) {
  const int column = texts_.numberColumn;
  console_.LocateCursor(4, column);
  // Blanks up to column 75 first, so a shorter number leaves no digits of a longer one.
  console_.PutText(std::string(76 - column, ' '), true);
  console_.LocateCursor(4, column);
  console_.PutText("    Record Number:", false);
  console_.PutText(position, false);
  console_.PutText("of", false);
  console_.PutText(records_.RecordCount(), true);
}

int RecordBrowser::Wrapped(int position) const {
  if (position > records_.RecordCount()) return 1;
  // An empty file gives max(0, 1) = 1, not 0.
  if (position < 1) return std::max(records_.RecordCount(), 1);
  return position;
}

void PrintShownRecord(ProgramState& state, int position, const std::function<void()>& printLines) {
  RunPrintout(state, [&] {
    ClearRows(state.console, 21, 23, 1, 80);
    CenterText(state.console, 23, "Printing record number" + PlainForm(position));
    // The progress line is sent out before printing, so it is seen while a slow printer holds the
    // call.
    state.console.Present();
    printLines();
    state.printer.FinishJob();
  });
}

}  // namespace clubdex
