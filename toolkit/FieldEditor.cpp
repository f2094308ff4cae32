#include "FieldEditor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// One-character codes the editor acts on. Left, Right, Ins and Del arrive
// either as their own scan codes or as the WordStar control keys.
constexpr int kCodeMoved = 0;  // Home or End has already set the edit point
constexpr int kCodeOtherKey = 1;
constexpr int kCodeRight = 4;      // Ctrl+D
constexpr int kCodeDelete = 7;     // Ctrl+G
constexpr int kCodeBackspace = 8;
constexpr int kCodeTab = 9;
constexpr int kCodeEnter = 13;
constexpr int kCodeLeft = 19;      // Ctrl+S
constexpr int kCodeInsert = 22;    // Ctrl+V
constexpr int kCodeEscape = 27;
constexpr int kCodeDoubleQuote = 34;
constexpr int kCodeCtrlBackspace = 127;

constexpr unsigned char kScanHome = 71;
constexpr unsigned char kScanEnd = 79;

struct ScanCodeKey {
  unsigned char scanCode;
  int code;
};

constexpr std::array<ScanCodeKey, 4> kTranslatedKeys{{
    {75, kCodeLeft},
    {77, kCodeRight},
    {82, kCodeInsert},
    {83, kCodeDelete},
}};

// These keys leave the field; the scan code itself is the ExitKey.
constexpr std::array<unsigned char, 4> kLeavingScanCodes{kExitPgDn, kExitPgUp, kExitUp, kExitDown};

constexpr int kInsertCursorStart = 11;    // low bar
constexpr int kOverwriteCursorStart = 0;  // block
constexpr int kCursorStop = 13;

// The help rows with the arrow glyphs of code page 437: 24 up, 25 down,
// 27 left, 26 right, 17 the triangle of the Backspace key.
constexpr std::string_view kHelpRow21 =
    "<\x18> Previous      <\x19> or <Enter> Next      <Home> Left end      <End> Right end";
constexpr std::string_view kHelpRow22 =
    "<PgUp> Top     <PgDn> Bot     <Ins>, <Del>, <\x1B>, <\x1A>, and <\x11-> function normally";

int CursorStartFor(bool insertMode) { return insertMode ? kInsertCursorStart : kOverwriteCursorStart; }

class FieldEdit {
 public:
  FieldEdit(Console& console, bool& insertMode, const std::string& text, int width)
      : console_(console),
        insertMode_(insertMode),
        original_(text),
        work_(text),
        width_(width),
        row_(console.CursorRow()),
        column_(console.CursorColumn()),
        position_(static_cast<int>(text.size())) {}

  // Edits until a leaving key; returns the ExitKey and the final text.
  int Run(std::string& text) {
    DrawOnEntry();
    for (;;) {
      std::optional<int> exitKey = Act(NextKey());
      if (exitKey) {
        Leave();
        text = work_;
        return *exitKey;
      }
      Redraw();
    }
  }

 private:
  int Length() const { return static_cast<int>(work_.size()); }

  // The callers never pass a text longer than the field, so the padding is
  // never negative; a longer text is shown whole rather than cut.
  std::string FieldImage() const {
    return work_ + std::string(std::max(0, width_ - Length()), ' ');
  }

  void DrawOnEntry() {
    console_.LocateCursor(row_, column_);
    console_.SetCursorShape(true, CursorStartFor(insertMode_), kCursorStop);
    console_.SetColor(0, 7);
    console_.PutText(FieldImage(), false);
    console_.LocateCursor(row_, column_);
  }

  void Redraw() {
    console_.SetColor(0, 7);
    console_.LocateCursor(std::nullopt, column_);
    console_.SetCursorShape(false);
    console_.PutText(FieldImage(), false);
    console_.LocateCursor(std::nullopt, column_ + position_);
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

  // The clock in the banner is deliberately not kept running here.
  std::string NextKey() {
    for (;;) {
      std::string key = console_.ReadEditingKey();
      if (!key.empty()) return key;
      console_.WaitForKey();
    }
  }

  // Returns the ExitKey when the key ends the editing.
  std::optional<int> Act(const std::string& key) {
    if (key.front() != '\0') return ActOnCode(static_cast<unsigned char>(key.front()));

    auto scanCode = static_cast<unsigned char>(key.size() > 1 ? key[1] : 0);
    if (std::ranges::find(kLeavingScanCodes, scanCode) != kLeavingScanCodes.end()) return scanCode;
    if (scanCode == kScanHome) {
      position_ = 0;
      return ActOnCode(kCodeMoved);
    }
    if (scanCode == kScanEnd) {
      position_ = Length();
      return ActOnCode(kCodeMoved);
    }
    auto translated = std::ranges::find(kTranslatedKeys, scanCode, &ScanCodeKey::scanCode);
    return ActOnCode(translated != kTranslatedKeys.end() ? translated->code : kCodeOtherKey);
  }

  // Up to the first redraw the edit point is at the end of the text while
  // the cursor shows the first cell; an editing key first moves it there.
  void Reset() {
    if (firstKey_) position_ = 0;
  }

  std::optional<int> ActOnCode(int code) {
    switch (code) {
      case kCodeMoved:
        break;
      case kCodeEnter:
        return kExitDone;
      case kCodeTab:
        Reset();
        console_.Beep();
        break;
      case kCodeEscape:
        work_ = original_;
        return kExitDone;
      case kCodeLeft:
        Reset();
        if (position_ > 0) {
          --position_;
        } else {
          console_.Beep();
        }
        break;
      case kCodeRight:
        Reset();
        if (position_ < Length()) {
          ++position_;
        } else {
          console_.Beep();
        }
        break;
      case kCodeDelete:
        Reset();
        if (position_ < Length()) {
          work_.erase(position_, 1);
        } else {
          console_.Beep();
        }
        break;
      case kCodeBackspace:
      case kCodeCtrlBackspace:
        Reset();
        if (position_ > 0) work_.erase(--position_, 1);
        break;
      case kCodeInsert:
        Reset();
        insertMode_ = !insertMode_;
        console_.SetCursorShape(std::nullopt, CursorStartFor(insertMode_), kCursorStop);
        break;
      case kCodeDoubleQuote:
        // Refused: the purge writes fields between double quotes without escaping.
        console_.Beep();
        break;
      default:
        if (code < 32) {
          console_.Beep();
        } else {
          EnterCharacter(static_cast<char>(code));
        }
        break;
    }
    return std::nullopt;
  }

  void EnterCharacter(char character) {
    if (firstKey_) {
      work_.clear();
      position_ = 0;
    }
    if (!insertMode_ && position_ < Length()) {
      work_[position_++] = character;
    } else if (Length() < width_) {
      work_.insert(work_.begin() + position_++, character);
    } else {
      console_.Beep();
    }
  }

  Console& console_;
  bool& insertMode_;
  const std::string original_;
  std::string work_;
  const int width_;
  const int row_;
  const int column_;
  int position_;
  bool firstKey_ = true;
};

}  // namespace

int EditField(Console& console, bool& insertMode, std::string& text, int width) {
  return FieldEdit(console, insertMode, text, width).Run(text);
}

void ShowEditKeysHelp(Console& console) {
  ClearRows(console, 21, 23, 1, 79);
  console.LocateCursor(21, 1);
  console.PutText(kHelpRow21, true);
  console.LocateCursor(22, 1);
  console.PutText(kHelpRow22, true);
}

}  // namespace clubdex
