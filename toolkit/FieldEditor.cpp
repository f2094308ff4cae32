#include "FieldEditor.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "EditBuffer.h"
#include "EditCursor.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// One-character codes the editor acts on.
constexpr int kCodeTab = 9;
constexpr int kCodeEnter = 13;
constexpr int kCodeEscape = 27;
constexpr int kCodeDoubleQuote = 34;

struct KeyForCode {
  unsigned char code;
  EditKey key;
};

// Left, Right, Ins and Del arrive either as their own scan codes or as the
// WordStar control keys.
constexpr std::array<KeyForCode, 6> kControlCodeKeys{{
    {4, EditKey::kRight},          // Ctrl+D
    {7, EditKey::kDelete},         // Ctrl+G
    {8, EditKey::kBackspace},
    {19, EditKey::kLeft},          // Ctrl+S
    {22, EditKey::kToggleInsert},  // Ctrl+V
    {127, EditKey::kBackspace},    // Ctrl+Backspace
}};

constexpr std::array<KeyForCode, 6> kScanCodeKeys{{
    {71, EditKey::kHome},
    {75, EditKey::kLeft},
    {77, EditKey::kRight},
    {79, EditKey::kEnd},
    {82, EditKey::kToggleInsert},
    {83, EditKey::kDelete},
}};

// These keys leave the field; the scan code itself is the ExitKey.
constexpr std::array<unsigned char, 4> kLeavingScanCodes{kExitPgDn, kExitPgUp, kExitUp, kExitDown};

// The help rows with the arrow glyphs of code page 437: 24 up, 25 down,
// 27 left, 26 right, 17 the triangle of the Backspace key.
constexpr std::string_view kHelpRow21 =
    "<\x18> Previous      <\x19> or <Enter> Next      <Home> Left end      <End> Right end";
constexpr std::string_view kHelpRow22 =
    "<PgUp> Top     <PgDn> Bot     <Ins>, <Del>, <\x1B>, <\x1A>, and <\x11-> function normally";

// The keys within a field, after the form's own in the help panel.
constexpr std::string_view kFieldKeys[] = {
    "<Home> <End>   start / end of the text",
    "<\x1B> <\x1A>        left / right (also Ctrl+S, Ctrl+D)",
    "<Ins>          insert or overwrite (also Ctrl+V)",
    "<Del>          delete at the cursor (also Ctrl+G)",
    "<Backspace>    delete before the cursor",
    "A character typed first replaces the text",
};

std::optional<EditKey> KeyFor(std::span<const KeyForCode> table, unsigned char code) {
  auto found = std::ranges::find(table, code, &KeyForCode::code);
  if (found == table.end()) return std::nullopt;
  return found->key;
}

class FieldEdit {
 public:
  FieldEdit(Console& console, bool& insertMode, const std::string& text, int width, FieldStart start,
            HelpLines formKeys)
      : console_(console),
        insertMode_(insertMode),
        original_(text),
        buffer_(text, static_cast<std::size_t>(std::max(width, 0)), insertMode),
        width_(width),
        row_(console.CursorRow()),
        column_(console.CursorColumn()),
        firstKey_(start == FieldStart::kFirstKeyReplaces),
        formKeys_(formKeys) {}

  // Edits until a leaving key; returns the ExitKey and the final text.
  int Run(std::string& text) {
    DrawOnEntry();
    for (;;) {
      const std::string key = NextKey();
      // The panel puts the screen back as it was: nothing to redraw, and a
      // first key still replaces the text.
      if (AsksForHelp(key, HelpKeys::F1Only)) {
        ShowHelp();
        continue;
      }
      std::optional<int> exitKey = Act(key);
      if (exitKey) {
        Leave();
        text = buffer_.Text();
        return *exitKey;
      }
      Redraw();
    }
  }

 private:
  // The callers never pass a text longer than the field, so the padding is
  // never negative; a longer text is shown whole rather than cut.
  std::string FieldImage() const {
    const std::string& text = buffer_.Text();
    return text + std::string(std::max(0, width_ - static_cast<int>(text.size())), ' ');
  }

  void DrawOnEntry() {
    console_.LocateCursor(row_, column_);
    SetEditCursor(console_, true, buffer_.InsertMode());
    console_.SetColor(0, 7);
    console_.PutText(FieldImage(), false);
    // Until the first key the cursor shows the first cell, where a typed
    // character would start the new text.
    console_.LocateCursor(row_, column_ + (firstKey_ ? 0 : static_cast<int>(buffer_.Point())));
  }

  void Redraw() {
    console_.SetColor(0, 7);
    console_.LocateCursor(std::nullopt, column_);
    console_.SetCursorShape(false);
    console_.PutText(FieldImage(), false);
    console_.LocateCursor(std::nullopt, column_ + static_cast<int>(buffer_.Point()));
    console_.SetCursorShape(true);
    firstKey_ = false;
  }

  void Leave() {
    console_.SetColor(7, 0);
    console_.LocateCursor(row_, column_);
    console_.SetCursorShape(false);
    console_.PutText(FieldImage(), false);
    console_.LocateCursor(row_, column_);
  }

  void ShowHelp() {
    std::vector<std::string_view> lines(formKeys_.begin(), formKeys_.end());
    lines.insert(lines.end(), std::begin(kFieldKeys), std::end(kFieldKeys));
    ShowHelpPanel(console_, lines);
  }

  // The banner's clock keeps running while the field waits for a key.
  std::string NextKey() {
    for (;;) {
      std::string key = console_.ReadEditingKey();
      if (!key.empty()) return key;
      ShowClockKeepingCursor(console_);
      console_.WaitForKeyOrClockChange();
    }
  }

  // Returns the ExitKey when the key ends the editing.
  std::optional<int> Act(const std::string& key) {
    if (key.front() != '\0') return ActOnCode(static_cast<unsigned char>(key.front()));

    auto scanCode = static_cast<unsigned char>(key.size() > 1 ? key[1] : 0);
    if (std::ranges::find(kLeavingScanCodes, scanCode) != kLeavingScanCodes.end()) return scanCode;
    if (std::optional<EditKey> editKey = KeyFor(kScanCodeKeys, scanCode)) {
      Edit(*editKey);
    } else {
      console_.Beep();
    }
    return std::nullopt;
  }

  std::optional<int> ActOnCode(unsigned char code) {
    switch (code) {
      case kCodeEnter:
        return kExitDone;
      case kCodeEscape:
        buffer_.Assign(original_);
        return kExitDone;
      case kCodeTab:
        Reset();
        console_.Beep();
        return std::nullopt;
      case kCodeDoubleQuote:
        // Refused: the purge writes fields between double quotes without escaping.
        console_.Beep();
        return std::nullopt;
    }
    if (std::optional<EditKey> editKey = KeyFor(kControlCodeKeys, code)) {
      Edit(*editKey);
    } else if (code < 32) {
      console_.Beep();
    } else {
      EnterCharacter(static_cast<char>(code));
    }
    return std::nullopt;
  }

  // Up to the first redraw the edit point is at the end of the text while
  // the cursor shows the first cell; an editing key first moves it there.
  void Reset() {
    if (firstKey_) buffer_.Press(EditKey::kHome);
  }

  // Backspace at the first cell is the one refused key without the bell.
  void Edit(EditKey key) {
    Reset();
    if (!buffer_.Press(key) && key != EditKey::kBackspace) console_.Beep();
    if (key == EditKey::kToggleInsert) {
      insertMode_ = buffer_.InsertMode();
      SetEditCursor(console_, std::nullopt, insertMode_);
    }
  }

  // The first character replaces the whole field.
  void EnterCharacter(char character) {
    if (firstKey_) buffer_.Assign("");
    if (!buffer_.Type(character)) console_.Beep();
  }

  Console& console_;
  bool& insertMode_;
  const std::string original_;
  EditBuffer buffer_;
  const int width_;
  const int row_;
  const int column_;
  bool firstKey_;
  HelpLines formKeys_;
};

}  // namespace

int EditField(Console& console, bool& insertMode, std::string& text, int width, FieldStart start,
              HelpLines formKeys) {
  return FieldEdit(console, insertMode, text, width, start, formKeys).Run(text);
}

void ShowEditKeysHelp(Console& console) {
  ClearRows(console, 21, 23, 1, 79);
  console.LocateCursor(21, 1);
  console.PutText(kHelpRow21, true);
  console.LocateCursor(22, 1);
  console.PutText(kHelpRow22, true);
}

}  // namespace clubdex
