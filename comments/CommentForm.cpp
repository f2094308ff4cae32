#include "CommentForm.h"

#include <algorithm>
#include <string>

#include "AppendAndResort.h"
#include "FieldEditor.h"
#include "HelpPanel.h"
#include "KeyTexts.h"
#include "LineInput.h"
#include "NameTaken.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

// Steps of an entry after the typed date: the name field, comment lines 1 to
// 13 and the end of the entry. A stored record being edited also has its
// date as a field, the first one.
constexpr int kDateStep = -1;
constexpr int kNameStep = 0;
constexpr int kEndOfEntry = kCommentLineCount + 1;
// Where a stored record goes on from its date or name: its first empty line.
constexpr int kFirstEmptyLine = kCommentLineCount + 2;

constexpr std::string_view kFullRecordMessage = "This record is full - all 13 lines are used";

constexpr std::string_view kTitle = "    A D D  O R  E D I T  R E C O R D S   ";
constexpr int kNameRow = 5;
constexpr int kDateColumn = 15;  // after "Enter Date:? "
// One blank after a date of the field's full width, so that the label is
// never glued to it; the name field starts on the label's closing blank.
constexpr int kNameLabelColumn = kDateColumn + kCommentDateField.width + 1;
constexpr int kNameColumn = kNameLabelColumn + 12;
constexpr int kFirstLineRow = 6;  // comment line i stands on row 6 + i
constexpr int kLineColumn = 5;

// Where the entry goes from a step after the editor ended with exitKey. A
// new entry has no way back from the lines to its name; an edit goes back
// from line 1 to the date and from the date to the name, and forward from
// them past the lines already written, which a typed key would replace.
int NextStep(int step, int exitKey, bool editing) {
  const int first = editing ? kDateStep : 1;
  if (step == kNameStep || step == kDateStep) {
    switch (exitKey) {
      case kExitUp:
        return kNameStep;
      case kExitPgUp:
        return step;
      case kExitPgDn:
        return kCommentLineCount;
      default:  // Enter, Esc, Down
        return editing ? kFirstEmptyLine : 1;
    }
  }
  switch (exitKey) {
    case kExitUp:
      return step == 1 ? first : step - 1;
    case kExitDown:
      return std::min(step + 1, kCommentLineCount);
    case kExitPgUp:
      return first;
    case kExitPgDn:
      return kCommentLineCount;
    default:  // Enter, Esc
      return step + 1;
  }
}

// The entry's keys between its fields, for the help panel.
constexpr std::string_view kEntryKeys[] = {
    "<Enter> <\x19>    next line (line 13 ends the entry)",
    "<\x18>            line above; an edit goes on to the date, name",
    "<PgUp> <PgDn>  first / last line",
    "<Esc>          leave the line as it was and go on",
};

// The keys of the question at the end of the entry.
constexpr std::string_view kConfirmKeys[] = {
    "<N>            store nothing; a stored record stays as it is",
    "<Esc>          back to the entry, everything typed kept",
    "Any other key  store the record",
};

// The entry's keys on the rows below the frame while its fields are typed.
constexpr std::string_view kEntryKeysRow21 =
    "<\x18> Line above   <\x19> Line below   <PgUp> First line   <PgDn> Last line";
constexpr std::string_view kEntryKeysRow22 =
    "<Enter> Next line, or finish on the last one   <Esc> Leave the line as it was";
constexpr std::string_view kEntryKeysRow23 = "<F1> All the keys";

std::string Trimmed(std::string_view text) { return std::string(TrimTrailingBlanks(text)); }

class CommentForm {
 public:
  explicit CommentForm(CommentsState& state)
      : state_(state), console_(state.console), record_(state.commentBuffer), texts_(state.texts) {}

  void RunMake() {
    console_.ClearScreen();
    DrawTitleBanner(console_);
    state_.insertMode = true;
    while (ShowStartScreen()) {
      if (EnterRecord() && ConfirmOrResume()) Store();
    }
  }

  int RunEdit(int position) {
    state_.insertMode = true;
    BlankCommentRecord(record_, texts_);
    editedNumber_ = state_.records.Index()[position].recordNumber;
    state_.records.ReadRecord(editedNumber_, record_);
    ShowTitle(console_, kTitle);
    ClearWorkArea(console_);
    CenterText(console_, 4, "Editing of text while entering is permitted");
    console_.LocateCursor(kNameRow, 2);
    console_.PutText("Enter Date:? ", false);
    ShowNameLabelAndRule();
    OpenStored();
    ShowDate();
    ShowName();
    if (RunSteps(kDateStep) && ConfirmOrResume()) return Store();
    return position;
  }

 private:
  bool Editing() const { return editedNumber_ != 0; }

  // False when the user leaves with Esc.
  bool ShowStartScreen() {
    return ShowAddStartScreen(console_, state_.records, kTitle, "Press <Enter> to Enter and/or edit a record",
                              "The comments file is full - no more records can be added");
  }

  // Runs one entry up to its confirmation; false when its name was refused.
  bool EnterRecord() {
    ClearWorkArea(console_);
    BlankCommentRecord(record_, texts_);
    editedNumber_ = 0;
    CenterText(console_, 4, "Editing of text while entering is permitted");
    console_.LocateCursor(kNameRow, 2);
    // Typed beyond the field the date would be cut when stored, unseen.
    texts_.entryDate = ReadLineInFrame(console_, "Enter Date:", true, kCommentDateField.width);
    ShowNameLabelAndRule();
    return RunSteps(kNameStep);
  }

  void ShowNameLabelAndRule() {
    console_.LocateCursor(kNameRow, kNameLabelColumn);
    console_.PutText("Player Name: ", true);
    // Two blanks over the banner's left edge, then the rule in columns 3-78.
    console_.PutText("  ", false);
    console_.PutText(std::string(76, '-'), true);
    // The two blanks took the frame's left edge on row 6 with them.
    console_.LocateCursor(kFirstLineRow, 1);
    console_.PutText(std::string(1, glyph::kDoubleVertical), true);
  }

  // Drawn again at every step: a message may have taken the rows.
  void ShowEntryKeys() {
    ClearRows(console_, 21, 23, 1, 80);
    CenterText(console_, 21, kEntryKeysRow21);
    CenterText(console_, 22, kEntryKeysRow22);
    CenterText(console_, 23, kEntryKeysRow23);
  }

  bool RunSteps(int step) {
    FieldStart start = FieldStart::kFirstKeyReplaces;
    while (step != kEndOfEntry) {
      ShowEntryKeys();
      int exitKey = 0;
      if (step == kNameStep) {
        if (!EditName(exitKey)) return false;
      } else if (step == kDateStep) {
        exitKey = EditDate();
      } else {
        exitKey = EditLine(step, start);
      }
      step = NextStep(step, exitKey, Editing());
      start = FieldStart::kFirstKeyReplaces;
      if (step == kFirstEmptyLine) {
        step = FirstEmptyLine();
        if (step > kCommentLineCount) {
          // Line 13 holds text the user did not ask to replace: typing adds to it.
          ShowMessage(console_, kFullRecordMessage);
          step = kCommentLineCount;
          start = FieldStart::kAtEnd;
        }
      }
    }
    return true;
  }

  // The line after the last one holding text; past line 13 when it does.
  int FirstEmptyLine() const {
    int line = kCommentLineCount;
    while (line > 0 && texts_.lines[line - 1].empty()) --line;
    return line + 1;
  }

  bool EditName(int& exitKey) {
    std::string name = texts_.nameText;
    console_.LocateCursor(kNameRow, kNameColumn);
    exitKey = EditField(console_, state_.insertMode, name, kKeyLength, FieldStart::kFirstKeyReplaces,
                        kEntryKeys);
    name = UpperCaseLetters(name);
    if (Editing()) {
      if (!Rename(name)) exitKey = kExitUp;  // the name again, as it was
      return true;
    }
    texts_.nameText = name;
    if (texts_.nameText.empty()) return Refuse("You must enter a player name");
    if (int found = state_.records.FindByName(PaddedName(texts_.nameText), record_)) {
      editedNumber_ = state_.records.RecordNumberAt(found);
      OpenStored();
      ShowDate();
    }
    ShowName();
    StoreField(record_, kPlayerNameField, texts_.nameText);
    return true;
  }

  // A new name for the record being edited, under the rules a name typed for
  // a new record meets, and never another record's; the record's own name in
  // capitals is still its own. False when refused.
  bool Rename(const std::string& name) {
    if (PaddedName(name) == storedName_) {
      texts_.nameText = name;
    } else if (name.empty()) {
      return RefuseName("You must enter a player name");
    } else if (name.front() == ' ') {
      return RefuseName("A space is not allowed as the first character");
    } else if (NameTakenByAnother(state_.records, PaddedName(name), editedNumber_)) {
      return RefuseName("Player name exists, duplicate names are not allowed");
    } else {
      texts_.nameText = name;
    }
    ShowName();
    StoreField(record_, kPlayerNameField, texts_.nameText);
    return true;
  }

  bool RefuseName(std::string_view message) {
    ShowMessage(console_, message);
    ShowName();
    return false;
  }

  // The record in the buffer becomes the one edited: its texts are the start
  // texts and its lines are shown. A date typed before its name was found
  // is kept, and takes the stored date's place.
  void OpenStored() {
    storedName_ = std::string(FieldBytes(record_, kPlayerNameField));
    texts_.nameText = Trimmed(storedName_);
    if (texts_.entryDate.empty()) texts_.entryDate = Trimmed(FieldBytes(record_, kCommentDateField));
    for (int line = 1; line <= kCommentLineCount; ++line) {
      std::string& text = texts_.lines[line - 1];
      text = Trimmed(FieldBytes(record_, CommentLineField(line)));
      console_.LocateCursor(kFirstLineRow + line, kLineColumn);
      console_.PutText(FieldBytes(record_, CommentLineField(line)), true);
    }
  }

  void ShowDate() {
    console_.LocateCursor(kNameRow, kDateColumn);
    std::string shown = texts_.entryDate;
    shown.resize(kCommentDateField.width, ' ');
    console_.PutText(shown, false);
  }

  void ShowName() {
    console_.LocateCursor(kNameRow, kNameColumn);
    std::string shown = texts_.nameText;
    shown.resize(kKeyLength, ' ');
    console_.PutText(shown, true);
  }

  int EditDate() {
    console_.LocateCursor(kNameRow, kDateColumn);
    return EditField(console_, state_.insertMode, texts_.entryDate, kCommentDateField.width,
                     FieldStart::kFirstKeyReplaces, kEntryKeys);
  }

  int EditLine(int line, FieldStart start) {
    std::string& text = texts_.lines[line - 1];
    console_.LocateCursor(kFirstLineRow + line, kLineColumn);
    int exitKey = EditField(console_, state_.insertMode, text, kCommentLineWidth, start, kEntryKeys);
    StoreField(record_, CommentLineField(line), text);
    return exitKey;
  }

  bool Refuse(std::string_view message) {
    ShowMessage(console_, message);
    return false;
  }

  // True when the record is to be stored; false when N drops the entry.
  // Esc, which everywhere else leaves without saving, goes back to the
  // entry's first field with everything typed, to be asked again at its end.
  bool ConfirmOrResume() {
    for (;;) {
      CenterText(console_, 19, ">>> Press ENTER to quit editing <<< ");
      ClearRows(console_, 21, 23, 1, 80);
      CenterText(console_, 23, "Is this correct and ready to put into file? (Y/N)");
      WaitKeyWithHelp(console_, kConfirmKeys);
      if (console_.LastKey() == "N") return false;
      if (console_.LastKey() != kEscKey) break;
      console_.LocateCursor(kFirstLineRow + kCommentLineCount, kLineColumn);
      console_.PutText(FieldBytes(record_, CommentLineField(kCommentLineCount)), true);
      ClearRows(console_, 21, 23, 1, 80);
      if (!RunSteps(Editing() ? kDateStep : kNameStep)) return false;
    }
    StoreField(record_, kCommentDateField, texts_.entryDate);
    return true;
  }

  // A new record is appended; an edited one is written over itself. Returns
  // an edited record's index position.
  int Store() {
    if (Editing()) return StoreInPlaceAndResort(console_, state_.records, editedNumber_, record_);
    AppendAndResort(console_, state_.records, record_);
    return 0;
  }

  CommentsState& state_;
  Console& console_;
  CommentBuffer& record_;
  CommentTexts& texts_;
  int editedNumber_ = 0;    // the stored record being edited; 0 for a new one
  std::string storedName_;  // its name as stored, all 25 characters
};

}  // namespace

void MakeComments(CommentsState& state) { CommentForm(state).RunMake(); }

int EditComments(CommentsState& state, int position) { return CommentForm(state).RunEdit(position); }

}  // namespace clubdex
