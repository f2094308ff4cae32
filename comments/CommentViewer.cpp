#include "CommentViewer.h"

#include <array>
#include <string>

#include "CommentForm.h"
#include "RecordBrowser.h"
#include "ScreenRoutines.h"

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

// The comments' own keys on a shown record, for the help panel.
constexpr std::string_view kOwnKeys[] = {
    "<E>            edit the record, from its date",
    "<P>            print the record",
};

constexpr RecordBrowser::Texts kTexts{
    .title = kTitle,
    .enterLine = "Press <Enter> to view a comment",
    .commands = "<E>dit    <P>rint    <F>ind ",
    .wrongKeyMessage = "Press <E>, <P>, <F>, <PgUp>, <PgDn>, or <Esc>",
    // After the nine characters of the date on row 4, which stays readable
    // beside it.
    .numberColumn = 2 + kCommentDateField.width,
    .notFound = " has no comments - the nearest name is shown",
    .ownKeys = kOwnKeys,
};

class CommentViewer : public RecordBrowser {
 public:
  explicit CommentViewer(CommentsState& state)
      : RecordBrowser(state, kTexts, kFindFields),
        state_(state),
        record_(state.commentBuffer),
        texts_(state.texts) {}

 private:
  std::optional<int> LookUp() override {
    std::optional<std::string> name = AskForName("Enter the Player Name  or enter 1 for first record",
                                                 "             PlayerName: ",
                                                 "You MUST enter a Player Name or 1");
    texts_.nameText = name.value_or("");
    if (!name) return std::nullopt;
    // "1" starts an empty file too, where E and P say that it is empty.
    if (*name == "1") return 1;
    if (records_.RecordCount() == 0) {
      ShowMessage(console_, "That Key Name was not Found");
      return std::nullopt;
    }
    return PositionOfName(*name);
  }

  // Reads the record of the index entry at position by its own record
  // number, so that two records with one name are each met once. An empty
  // file has no entry to read: the work area stays blank.
  void ShowRecord(int position) override {
    BlankCommentRecord(record_, texts_);
    if (position < 1 || position > records_.RecordCount()) return;
    texts_.nameText = std::string(records_.Index()[position].Key());
    records_.ReadAtPosition(position, record_);
    ShowCommentRecord(console_, record_);
  }

  bool ActOnKey(const std::string& key, int& position) override {
    if (key == "P" && records_.RecordCount() == 0) {
      ShowMessage(console_, "There are no records to print");
    } else if (key == "P") {
      PrintCommentRecord(state_, position);
    } else if (key == "E" && records_.RecordCount() == 0) {
      ShowMessage(console_, "There are no records to edit");
    } else if (key == "E") {
      position = EditComments(state_, position);
      ShowTitle(console_, kTitle);
    } else {
      return false;
    }
    return true;
  }

  CommentsState& state_;
  CommentBuffer& record_;
  CommentTexts& texts_;
};

}  // namespace

void ViewComments(CommentsState& state) { CommentViewer(state).Run(); }

void PrintCommentRecord(CommentsState& state, int position) {
  PrintShownRecord(state, position,
                   [&state] { PrintCommentFields(state.printer, state.commentBuffer, 1); });
}

}  // namespace clubdex
