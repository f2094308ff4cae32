#include "PlayerForm.h"

#include <string>

#include "AppendAndResort.h"
#include "FieldEditor.h"
#include "HelpPanel.h"
#include "KeyTexts.h"
#include "NameTaken.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

constexpr int kEndOfForm = -1;

// Where the form goes from a field after the editor ended with exitKey. An
// edit starts at StreetAdd and reaches the name above it.
int NextField(int field, int exitKey, FormMode mode) {
  const int first = mode == FormMode::Add ? kPlayerName : kStreetAdd;
  switch (exitKey) {
    case kExitPgUp:
      return field == kPlayerName ? kPlayerName : first;
    case kExitPgDn:
      return kPhysicalRestrictions;
    case kExitUp:
      if (field == kPlayerName) return kPhysicalRestrictions;
      return field - 1;
    default:  // Enter, Esc, Down
      return field == kPhysicalRestrictions ? kEndOfForm : field + 1;
  }
}

// The form's keys between fields, for the help panel.
constexpr std::string_view kFormKeys[] = {
    "<Enter> <\x19>    next field (the last one ends the form)",
    "<\x18>            previous field",
    "<PgUp> <PgDn>  first / last field",
    "<Esc>          undo the changes to this field",
};

// The keys of the question at the end of the form.
constexpr std::string_view kConfirmKeys[] = {
    "<N>            do not store this player",
    "<Esc>          back to the name, everything typed kept",
    "Any other key  store the player",
};

// The keys of the question at the end of an edit.
constexpr std::string_view kEditEndKeys[] = {
    "<S>            save the record as shown",
    "<Esc>          quit without saving the edits",
    "Any other key  go on editing",
};

class PlayerForm {
 public:
  PlayerForm(RosterState& state, FormMode mode)
      : state_(state), console_(state.console), record_(state.playerBuffer), mode_(mode) {}

  void RunAdd() {
    while (ShowStartScreen()) {
      if (EditFields() && ConfirmAddOrResume()) AppendRecord();
    }
  }

  int RunEdit(int position) {
    KeyedRecordFile& records = state_.records;
    editedNumber_ = records.RecordNumberAt(position);
    storedName_ = ReadField(record_, kPlayerName);
    for (;;) {
      EditFields();
      switch (AskEditEnd()) {
        case EditEnd::Save:
          // A new name moves the player in the index: the browser goes on there.
          return StoreInPlaceAndResort(console_, records, editedNumber_, record_);
        case EditEnd::Quit:
          return position;
        case EditEnd::GoOn:
          break;
      }
    }
  }

 private:
  enum class EditEnd { Save, Quit, GoOn };

  // False when the user leaves with Esc.
  bool ShowStartScreen() {
    const bool enter = ShowAddStartScreen(console_, state_.records, "     A D D  O R   E D I T  R E C O R D S   ",
                                          "Press <Enter> to add or edit a record",
                                          "The player file is full - no more players can be added");
    ClearWorkArea(console_);
    if (!enter) return false;
    ShowFieldNames(console_);
    ShowEditKeysHelp(console_);
    BlankPlayerRecord(record_);
    ShowStartTexts();
    return true;
  }

  // Every field shows the text it starts with, the last one entered there,
  // and holds it already: a field skipped with PgDn keeps it, as a field
  // left with Enter does. The name is stored only once it is accepted.
  void ShowStartTexts() {
    for (int field = kPlayerName; field < kPlayerFieldCount; ++field) {
      const auto shown = static_cast<PlayerField>(field);
      if (shown != kPlayerName) StoreField(record_, shown, state_.lastEntered[field]);
      console_.LocateCursor(kPlayerFields[field].row, kFieldColumn);
      console_.PutText(state_.lastEntered[field], true);
    }
  }

  void ShowEditEntry() {
    ShowTitle(console_, " E D I T   T E A M   R E C O R D S   ");
    console_.LocateCursor(19, 2);
    console_.PutText(std::string(78, ' '), true);
    ShowEditKeysHelp(console_);
  }

  // Runs the fields until the end of the form; false when a name was refused.
  bool EditFields() {
    int field = mode_ == FormMode::Add ? kPlayerName : kStreetAdd;
    if (mode_ == FormMode::Edit) ShowEditEntry();
    for (;;) {
      int exitKey = 0;
      if (field == kPlayerName) {
        if (!EditName(exitKey)) return false;
      } else {
        exitKey = EditOtherField(static_cast<PlayerField>(field));
      }
      int next = NextField(field, exitKey, mode_);
      if (next == kEndOfForm) return true;
      if (mode_ == FormMode::Edit && next == kStreetAdd) ShowEditEntry();
      field = next;
    }
  }

  int Edit(PlayerField field, std::string& text) {
    console_.LocateCursor(kPlayerFields[field].row, kFieldColumn);
    return EditField(console_, state_.insertMode, text, kPlayerFields[field].width,
                     FieldStart::kFirstKeyReplaces, kFormKeys);
  }

  bool EditName(int& exitKey) {
    if (mode_ == FormMode::Edit) {
      if (!Rename(exitKey)) exitKey = kExitPgUp;  // the name again, as it was
      return true;
    }
    std::string name = state_.lastEntered[kPlayerName];
    exitKey = Edit(kPlayerName, name);
    name = UpperCaseLetters(name);
    state_.lastEntered[kPlayerName] = name;
    if (name.empty()) return Refuse("You MUST enter a Key Name");
    if (name.front() == ' ') return Refuse("A space is not allowed as the first character");
    if (state_.records.FindByName(name, record_)) {
      ShowPlayerRecord(console_, record_);
      return Refuse("Player Name exists - duplicates are not allowed");
    }
    console_.LocateCursor(kPlayerFields[kPlayerName].row, kFieldColumn);
    console_.PutText(name, true);
    StoreField(record_, kPlayerName, name);
    return true;
  }

  // The name of the player being edited, under the rules a new player's
  // name meets; the player's own stored name is always taken back, and the
  // player's own record is no duplicate of it. False when refused, with the
  // name as it was shown again.
  bool Rename(int& exitKey) {
    const std::string before = ReadField(record_, kPlayerName);
    std::string name = before;
    exitKey = Edit(kPlayerName, name);
    name = UpperCaseLetters(name);
    state_.lastEntered[kPlayerName] = name;
    // Trailing blanks are no part of a name: typed after the stored name,
    // they leave it as it was, which the rules never refuse.
    const std::string_view compared = TrimTrailingBlanks(name);
    const bool changed = compared != before && compared != storedName_;
    std::string_view refusal;
    if (changed && name.empty()) {
      refusal = "You MUST enter a Key Name";
    } else if (changed && name.front() == ' ') {
      refusal = "A space is not allowed as the first character";
    } else if (changed && NameTakenByAnother(state_.records, name, editedNumber_)) {
      refusal = "Player Name exists - duplicates are not allowed";
    }
    if (!refusal.empty()) name = before;
    StoreField(record_, kPlayerName, name);
    console_.LocateCursor(kPlayerFields[kPlayerName].row, kFieldColumn);
    console_.PutText(FieldBytes(record_, kPlayerName), true);
    if (refusal.empty()) return true;
    Refuse(refusal);
    ShowEditKeysHelp(console_);  // the message took the help rows
    return false;
  }

  bool Refuse(std::string_view message) {
    ShowMessage(console_, message);
    return false;
  }

  int EditOtherField(PlayerField field) {
    // A new player's fields start with the last texts entered, which the
    // record holds already; an edit's with what is stored, however blank: the
    // last texts would copy another player's data into this one's field.
    std::string text =
        mode_ == FormMode::Add ? state_.lastEntered[field] : ReadField(record_, field);
    int exitKey = Edit(field, text);
    state_.lastEntered[field] = text;
    StoreField(record_, field, text);
    return exitKey;
  }

  // True when the new player is to be stored; false when N drops it. Esc,
  // which everywhere else leaves without saving, goes back to the form's
  // first field with everything typed, to be asked again at its end.
  bool ConfirmAddOrResume() {
    for (;;) {
      SetDeleteMark(record_, ' ');
      ClearRows(console_, 21, 23, 1, 80);
      CenterText(console_, 23, "Is this correct and ready to put in file?  (Y/N)");
      WaitKeyWithHelp(console_, kConfirmKeys);
      if (console_.LastKey() == "N") return false;
      if (console_.LastKey() != kEscKey) return true;
      ShowEditKeysHelp(console_);
      if (!EditFields()) return false;
    }
  }

  void AppendRecord() { AppendAndResort(console_, state_.records, record_); }

  EditEnd AskEditEnd() {
    ClearRows(console_, 21, 23, 1, 80);
    CenterText(console_, 21, "Press <S> to save this record as shown");
    CenterText(console_, 22, "Press <Esc> to quit without saving edits");
    CenterText(console_, 23, "Press any other key to continue editing");
    WaitKeyWithHelp(console_, kEditEndKeys);
    ClearRows(console_, 21, 23, 1, 80);
    if (console_.LastKey() == kEscKey) return EditEnd::Quit;
    if (console_.LastKey() == "S") return EditEnd::Save;
    return EditEnd::GoOn;
  }

  RosterState& state_;
  Console& console_;
  PlayerBuffer& record_;
  FormMode mode_;
  int editedNumber_ = 0;    // an edited player's record number
  std::string storedName_;  // and name, as stored
};

}  // namespace

void AddPlayers(RosterState& state) { PlayerForm(state, FormMode::Add).RunAdd(); }

int EditPlayer(RosterState& state, int position) {
  return PlayerForm(state, FormMode::Edit).RunEdit(position);
}

}  // namespace clubdex
