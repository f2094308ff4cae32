#include "CommentViewer.h"

#include <algorithm>
#include <array>
#include <string>

#include "CommentForm.h"
#include "FindPrompt.h"
#include "KeyTexts.h"
#include "LineInput.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

constexpr std::string_view kTitle = "  V I E W   M A N A G E R  C O M M E N T S ";

// F looks through the date, the name and every comment line.
constexpr std::array<FieldSpan, kShownFields.size()> kFindFields = [] {
  std::array<FieldSpan, kShownFields.size()> fields{};
  for (std::size_t i = 0; i < kShownFields.size(); ++i) {
    fields[i] = {kShownFields[i].offset, kShownFields[i].width};
  }
  return fields;
}();

class CommentViewer {
 public:
  explicit CommentViewer(CommentsState& state)
      : state_(state),
        console_(state.console),
        records_(state.records),
        record_(state.commentBuffer),
        texts_(state.texts) {}

  void Run() {
    while (WaitAtStartScreen()) {
      if (!LookUp()) continue;
      Browse();
      return;
    }
  }

 private:
  // False when the user goes back to the menu.
  bool WaitAtStartScreen() {
    return ShowEnterOrEscScreen(console_, kTitle,
                                "Press <Enter> to view a comment",
                                "Press <Esc> to return to Main Menu");
  }

  // Finds the record asked for; false when there is nothing to browse.
  bool LookUp() {
    ClearWorkArea(console_);
    CenterText(console_, 4, "Enter the Player Name  or enter 1 for first record");
    console_.LocateCursor(5, 7);
    texts_.nameText = UpperCaseLetters(ReadLineInFrame(console_, "             PlayerName: "));
    if (texts_.nameText.empty()) {
      ShowMessage(console_, "You MUST enter a Player Name or 1");
      return false;
    }
    if (int found = records_.FindByName(PaddedName(texts_.nameText), record_)) {
      position_ = found;
      return true;
    }
    if (texts_.nameText != "1") {
      ShowMessage(console_, "That Key Name was not Found");
      return false;
    }
    position_ = 1;
    return true;
  }

  // Reads the record of the index entry at the current position by its own
  // record number, so that two records with one name are each met once.
  // False when the index has no such entry (an empty file).
  bool ReadCurrentRecord() {
    const int position = position_;
    if (position < 1 || position > records_.RecordCount()) return false;
    texts_.nameText = std::string(records_.Index()[position].Key());
    records_.ReadAtPosition(position, record_);
    return true;
  }

  void Browse() {
    for (;;) {
      // The record, its number and the commands go out together before the
      // one key wait, so that the first key pressed acts.
      BlankCommentRecord(record_, texts_);
      if (ReadCurrentRecord()) ShowCommentRecord(console_, record_);
      ShowRecordNumber();
      CenterText(console_, 21, "<E>dit    <P>rint    <F>ind ");
      CenterText(console_, 22, "<PgUp> for Previous record     <PgDn> for Next record");
      CenterText(console_, 23, "Press <Esc> to return to the Main Menu");
      WaitKey(console_);
      const std::string& key = console_.LastKey();
      if (key == kEscKey) return;
      if (key == kPgDnKey) {
        ++position_;
      } else if (key == kPgUpKey) {
        --position_;
      } else if (key == "P" && records_.RecordCount() == 0) {
        ShowMessage(console_, "There are no records to print");
      } else if (key == "P") {
        PrintCommentRecord(state_, position_);
      } else if (key == "E" && records_.RecordCount() == 0) {
        ShowMessage(console_, "There are no records to edit");
      } else if (key == "E") {
        position_ = EditComments(state_, position_);
        ShowTitle(console_, kTitle);
      } else if (key == "F") {
        FindAndMove(console_, records_, position_, kFindFields);
      } else {
        ShowMessage(console_, "Press <E>, <P>, <F>, <PgUp>, <PgDn>, or <Esc>");
      }
      Wrap();
    }
  }

  // Starts after the nine characters of the date on row 4, which stays
  // readable beside it.
  void ShowRecordNumber() {
    constexpr int kColumn = 2 + kCommentDateField.width;
    console_.LocateCursor(4, kColumn);
    console_.PutText(std::string(76 - kColumn, ' '), true);
    console_.LocateCursor(4, kColumn);
    console_.PutText("    Record Number:", false);
    console_.PutText(position_, false);
    console_.PutText("of", false);
    console_.PutText(records_.RecordCount(), true);
  }

  void Wrap() {
    int& position = position_;
    if (position > records_.RecordCount()) {
      position = 1;
    } else if (position < 1) {
      // An empty file has no last record: the position stays at 1, as PgDn
      // leaves it.
      position = std::max(records_.RecordCount(), 1);
    }
  }

  CommentsState& state_;
  Console& console_;
  KeyedRecordFile& records_;
  CommentBuffer& record_;
  CommentTexts& texts_;
  int position_ = 1;  // in the index
};

}  // namespace

void ViewComments(CommentsState& state) { CommentViewer(state).Run(); }

void PrintCommentRecord(CommentsState& state, int position) {
  Console& console = state.console;
  ClearRows(console, 21, 23, 1, 80);
  CenterText(console, 23, "Printing record number" + PlainForm(position));
  console.Present();
  PrintCommentFields(state.printer, state.commentBuffer, 1);
  state.printer.FinishJob();
}

}  // namespace clubdex
