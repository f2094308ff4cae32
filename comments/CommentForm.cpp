#include "CommentForm.h"

#include <algorithm>
#include <string>

#include "AppendAndResort.h"
#include "FieldEditor.h"
#include "KeyTexts.h"
#include "LineInput.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

// Steps of an entry after the date: the name field, comment lines 1 to 13,
// and the end of the entry.
constexpr int kNameStep = 0;
constexpr int kEndOfEntry = kCommentLineCount + 1;

constexpr int kNameRow = 5;
constexpr int kNameColumn = 36;
constexpr int kFirstLineRow = 6;  // comment line i stands on row 6 + i
constexpr int kLineColumn = 5;

// Where the entry goes from a step after the editor ended with exitKey.
int NextStep(int step, int exitKey) {
  if (step == kNameStep) {
    switch (exitKey) {
      case kExitUp:
      case kExitPgUp:
        return kNameStep;
      case kExitPgDn:
        return kCommentLineCount;
      default:  // Enter, Esc, Down
        return 1;
    }
  }
  switch (exitKey) {
    case kExitUp:
      return std::max(step - 1, 1);
    case kExitDown:
      return std::min(step + 1, kCommentLineCount);
    case kExitPgUp:
      return 1;
    case kExitPgDn:
      return kCommentLineCount;
    default:  // Enter, Esc
      return step + 1;
  }
}

class CommentForm {
 public:
  explicit CommentForm(CommentsState& state)
      : state_(state), console_(state.console), record_(state.commentBuffer), texts_(state.texts) {}

  void Run() {
    console_.ClearScreen();
    DrawTitleBanner(console_);
    state_.insertMode = true;
    while (ShowStartScreen()) {
      if (EnterRecord() && Confirm()) AppendRecord();
    }
  }

 private:
  // False when the user leaves with Esc. The index numbers records in 16
  // bits: a full file is refused here, before anything is typed, not after a
  // whole record has been.
  bool ShowStartScreen() {
    bool enter = false;
    while ((enter = ShowEnterOrEscScreen(console_, "    A D D  O R  E D I T  R E C O R D S   ",
                                         "Press <Enter> to Enter and/or edit a record",
                                         "Press <Esc> to return to Main Menu")) &&
           !state_.records.CanAppend()) {
      ShowMessage(console_, "The comments file is full - no more records can be added");
    }
    return enter;
  }

  // Runs one entry up to its confirmation; false when its name was refused.
  bool EnterRecord() {
    ClearWorkArea(console_);
    BlankCommentRecord(record_, texts_);
    CenterText(console_, 4, "Editing of text while entering is permitted");
    console_.LocateCursor(kNameRow, 2);
    texts_.entryDate = ReadLineInFrame(console_, "Enter Date:", true);
    console_.LocateCursor(kNameRow, 24);
    console_.PutText("Player Name: ", true);
    // Two blanks over the banner's left edge, then the rule in columns 3-78.
    console_.PutText("  ", false);
    console_.PutText(std::string(76, '-'), true);
    // The two blanks took the frame's left edge on row 6 with them.
    console_.LocateCursor(kFirstLineRow, 1);
    console_.PutText(std::string(1, glyph::kDoubleVertical), true);
    for (int step = kNameStep; step != kEndOfEntry;) {
      int exitKey = 0;
      if (step == kNameStep) {
        if (!EditName(exitKey)) return false;
      } else {
        exitKey = EditLine(step);
      }
      step = NextStep(step, exitKey);
    }
    return true;
  }

  bool EditName(int& exitKey) {
    std::string name = texts_.nameText;
    console_.LocateCursor(kNameRow, kNameColumn);
    exitKey = EditField(console_, state_.insertMode, name, kKeyLength);
    texts_.nameText = UpperCaseLetters(name);
    if (texts_.nameText.empty()) return Refuse("You must enter a player name");
    if (state_.records.FindByName(PaddedName(texts_.nameText), record_)) {
      return Refuse("Player name exists, duplicate names are not allowed");
    }
    console_.LocateCursor(kNameRow, kNameColumn);
    console_.PutText(texts_.nameText, true);
    StoreField(record_, kPlayerNameField, texts_.nameText);
    return true;
  }

  int EditLine(int line) {
    std::string& text = texts_.lines[line - 1];
    console_.LocateCursor(kFirstLineRow + line, kLineColumn);
    int exitKey = EditField(console_, state_.insertMode, text, kCommentLineWidth);
    StoreField(record_, CommentLineField(line), text);
    return exitKey;
  }

  bool Refuse(std::string_view message) {
    ShowMessage(console_, message);
    return false;
  }

  // Any key but N saves, Esc included.
  bool Confirm() {
    CenterText(console_, 19, ">>> Press ENTER to quit editing <<< ");
    ClearRows(console_, 21, 23, 1, 80);
    CenterText(console_, 23, "Is this correct and ready to put into file? (Y/N");
    WaitKey(console_);
    if (console_.LastKey() == "N") return false;
    StoreField(record_, kCommentDateField, texts_.entryDate);
    return true;
  }

  void AppendRecord() { AppendAndResort(console_, state_.records, record_); }

  CommentsState& state_;
  Console& console_;
  CommentBuffer& record_;
  CommentTexts& texts_;
};

}  // namespace

void MakeComments(CommentsState& state) { CommentForm(state).Run(); }

}  // namespace clubdex
