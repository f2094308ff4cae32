/*
 * Specialises RecordBrowser for the roster. LookUp asks for a player name or 1. ShowRecord reads
 * the player at an index position into state.playerBuffer and shows it. ActOnKey handles print,
 * mark, unmark and edit. The buffer shown is the one printed, marked or edited, so each action
 * works on the record ShowRecord last read. RecordBrowser is given kFindFields, a span for each
 * field, for its find.
 */
#include "RosterBrowser.h"

#include <array>
#include <string>

#include "PlayerForm.h"
#include "PlayerPrinting.h"
#include "RecordBrowser.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// F looks through every field of a player.
constexpr std::array<FieldSpan, kPlayerFieldCount> kFindFields = [] {
  // Built at compile time from kPlayerFields, so a change of the layout reaches the find with no
  // edit here.
  std::array<FieldSpan, kPlayerFieldCount> fields{};
  for (int field = 0; field < kPlayerFieldCount; ++field) {
    fields[field] = {kPlayerFields[field].offset, kPlayerFields[field].width};
  }
  return fields;
}();

// The roster's own keys on a shown player, for the help panel.
constexpr std::string_view kOwnKeys[] = {
    "<E>            edit the record (S saves, Esc cancels)",
    "<P>            print the record",
    "<M> <U>        mark / unmark the record for deletion",
};

constexpr RecordBrowser::Texts kTexts{
    .title = "    V I E W   T E A M   R O S T E R S   ",
    .enterLine = "Press <Enter> to view a record",
    .commands = "<E>dit    <P>rint    <M>ark    <U>nmark    <F>ind ",
    .wrongKeyMessage = "Press <E>, <P>, <M>, <U>, <F>, <PgUp>, <PgDn>, or <Esc>",
    .numberColumn = 7,
    .notFound = " is not on the roster - the nearest name is shown",
    .ownKeys = kOwnKeys,
};

class RosterBrowser : public RecordBrowser {
 public:
  explicit RosterBrowser(RosterState& state)
      : RecordBrowser(state, kTexts, kFindFields),
        state_(state),
        record_(state.playerBuffer) {}

 private:
  std::optional<int> LookUp() override {
    std::optional<std::string> name = AskForName("Enter Player Name or enter 1 for first record",
                                                 "         Player Name : ",
                                                 "You MUST enter a Team Name or 1");
    if (!name) return std::nullopt;
    if (records_.RecordCount() == 0) {
      // Nothing to page through; no index entry may be read.
      ShowMessage(console_, "There are no records in the " + records_.Params().dataFileName + " file");
      return std::nullopt;
    }
    // "1" opens at index position 1 instead of searching by name.
    if (*name == "1") return 1;
    return PositionOfName(*name);
  }

  void ShowRecord(int position) override {
    BlankPlayerRecord(record_);
    records_.ReadAtPosition(position, record_);
    ShowPlayerRecord(console_, record_);
  }

  bool ActOnKey(const std::string& key, int& position) override {
    if (key == "P") {
      PrintShownRecord(state_, position, [this] { PrintPlayerLines(state_.printer, record_); });
    } else if (key == "M" || key == "U") {
      SetDeleteMark(position, key == "M" ? '*' : ' ');
    } else if (key == "E") {
      // A save that renames the player moves its index entry, so the browser goes on at the
      // position EditPlayer returns rather than the old one.
      position = EditPlayer(state_, position);
      // The edit form replaced the title with its own, so the view's title is put back.
      ShowTitle(console_, "  V I E W    P L A Y E R    R E C O R D S  ");
    } else {
      return false;
    }
    return true;
  }

  // Stores the mark in the record shown, which the pass has just read.
  void SetDeleteMark(int position, char mark) {
    // Qualified, because the member of the same name hides the free function that changes the
    // buffer.
    clubdex::SetDeleteMark(record_, mark);
    // The record is rewritten where it lies, found through the index entry at position. A mark
    // leaves the name unchanged, so the index order stays as it was.
    state_.records.StoreInPlace(records_.RecordNumberAt(position), record_);
    ShowPlayerRecord(console_, record_);
  }

  RosterState& state_;
  PlayerBuffer& record_;
};

}  // namespace

void ViewRoster(RosterState& state) { RosterBrowser(state).Run(); }

}  // namespace clubdex
