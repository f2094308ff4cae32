#include "RosterBrowser.h"

#include <algorithm>
#include <array>
#include <string>

#include "FindPrompt.h"
#include "KeyTexts.h"
#include "LineInput.h"
#include "PlayerForm.h"
#include "PlayerPrinting.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"

namespace clubdex {

namespace {

// F looks through every field of a player.
constexpr std::array<FieldSpan, kPlayerFieldCount> kFindFields = [] {
  std::array<FieldSpan, kPlayerFieldCount> fields{};
  for (int field = 0; field < kPlayerFieldCount; ++field) {
    fields[field] = {kPlayerFields[field].offset, kPlayerFields[field].width};
  }
  return fields;
}();

class RosterBrowser {
 public:
  explicit RosterBrowser(RosterState& state)
      : state_(state), console_(state.console), records_(state.records), record_(state.playerBuffer) {}

  void Run() {
    while (WaitAtFirstScreen()) {
      if (!LookUp()) continue;
      if (records_.RecordCount() == 0) {
        // Nothing to page through; no index entry may be read.
        ShowMessage(console_, "There are no records in the " + records_.Params().dataFileName + " file");
        continue;
      }
      Wrap();
      Browse();
      return;
    }
  }

 private:
  // False when the user goes back to the menu.
  bool WaitAtFirstScreen() {
    return ShowEnterOrEscScreen(console_, "    V I E W   T E A M   R O S T E R S   ",
                                "Press <Enter> to view a record",
                                "Press <Esc> to return to Main Menu");
  }

  // False when no name was typed.
  bool LookUp() {
    ClearWorkArea(console_);
    CenterText(console_, 4, "Enter Player Name or enter 1 for first record");
    console_.LocateCursor(5, 7);
    std::string name = UpperCaseLetters(ReadLineInFrame(console_, "         Player Name : "));
    if (name.empty()) {
      ShowMessage(console_, "You MUST enter a Team Name or 1");
      return false;
    }
    if (name == "1") {
      position_ = 1;
    } else if (int found = records_.FindByName(name, record_)) {
      position_ = found;
    } else if (records_.RecordCount() > 0) {
      ShowNearestName(name);
    }
    return true;
  }

  // A mistyped name must not silently show whoever was shown before: say so,
  // and start at the first name not below it (past the last: the first).
  void ShowNearestName(const std::string& name) {
    constexpr std::string_view kNotOnRoster = " is not on the roster - the nearest name is shown";
    constexpr std::size_t kMessageWidth = 60;  // inside the message box
    std::string shown(TrimTrailingBlanks(name));
    shown.resize(std::min(shown.size(), kMessageWidth - kNotOnRoster.size()));
    ShowMessage(console_, shown + std::string(kNotOnRoster));
    int nearest = records_.NearestPosition(name);
    position_ = nearest > records_.RecordCount() ? 1 : nearest;
  }

  void Browse() {
    for (;;) {
      ShowCurrentRecord();
      WaitKey(console_);
      const std::string& key = console_.LastKey();
      if (key == kEscKey) return;
      if (key == kPgDnKey) {
        ++position_;
      } else if (key == kPgUpKey) {
        --position_;
      } else if (key == "P") {
        PrintPlayerRecord();
      } else if (key == "M" || key == "U") {
        SetDeleteMark(key == "M" ? '*' : ' ');
      } else if (key == "E") {
        position_ = EditPlayer(state_, position_);
        ShowTitle(console_, "  V I E W    P L A Y E R    R E C O R D S  ");
      } else if (key == "F") {
        FindAndMove(console_, records_, position_, kFindFields);
      } else {
        ShowMessage(console_, "Press <E>, <P>, <M>, <U>, <F>, <PgUp>, <PgDn>, or <Esc>");
      }
      Wrap();
    }
  }

  void Wrap() {
    int& position = position_;
    if (position > records_.RecordCount()) {
      position = 1;
    } else if (position < 1) {
      position = records_.RecordCount();
    }
  }

  void ShowCurrentRecord() {
    BlankPlayerRecord(record_);
    records_.ReadAtPosition(position_, record_);
    ShowPlayerRecord(console_, record_);
    console_.LocateCursor(4, 7);
    console_.PutText(std::string(69, ' '), true);
    console_.LocateCursor(4, 7);
    console_.PutText("    Record Number:", false);
    console_.PutText(position_, false);
    console_.PutText("of", false);
    console_.PutText(records_.RecordCount(), true);
    CenterText(console_, 21, "<E>dit    <P>rint    <M>ark    <U>nmark    <F>ind ");
    CenterText(console_, 22, "<PgUp> for Previous record     <PgDn> for Next record");
    CenterText(console_, 23, "Press <Esc> to return to the Main Menu");
  }

  // Stores the mark in the record shown, which the pass has just read.
  void SetDeleteMark(char mark) {
    clubdex::SetDeleteMark(record_, mark);
    records_.WriteRecord(records_.RecordNumberAt(position_), record_);
    ShowPlayerRecord(console_, record_);
  }

  void PrintPlayerRecord() {
    ClearRows(console_, 21, 23, 1, 80);
    CenterText(console_, 23, "Printing record number" + PlainForm(position_));
    console_.Present();
    PrintPlayerLines(state_.printer, record_);
    state_.printer.FinishJob();
  }

  RosterState& state_;
  Console& console_;
  KeyedRecordFile& records_;
  PlayerBuffer& record_;
  int position_ = 1;  // in the index
};

}  // namespace

void ViewRoster(RosterState& state) { RosterBrowser(state).Run(); }

}  // namespace clubdex
