/*
 * Keeps a single-line text with an edit point and applies keys and typed characters to it, never
 * letting the text grow past width_. Press hands movement and deletion to private helpers, which
 * answer false when there is nothing to do. Type and Insert share the one width check in Insert.
 */
#include "EditBuffer.h"

#include <utility>

namespace clubdex {

namespace {

// Only ASCII letters and digits count; underscores, blanks, punctuation and any byte above 127 all
// separate words.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// point_ is set from text_ after the move, which holds because text_ is declared before point_.
EditBuffer::EditBuffer(std::string text, std::size_t width, bool insertMode)
    : text_(std::move(text)), point_(text_.size()), width_(width), insertMode_(insertMode) {}

bool EditBuffer::Press(EditKey key) {
  switch (key) {
    case EditKey::kLeft:
      return MoveLeft();
    case EditKey::kRight:
      return MoveRight();
    case EditKey::kDelete:
      return DeleteAtPoint();
    case EditKey::kBackspace:
      return DeleteBeforePoint();
    case EditKey::kHome:
      point_ = 0;
      return true;
    case EditKey::kEnd:
      point_ = text_.size();
      return true;
    case EditKey::kWordLeft:
      point_ = WordStartBefore(point_);
      return true;
    case EditKey::kWordRight:
      point_ = NextWordStart(point_);
      return true;
    case EditKey::kDeleteToEnd:
      // At the end of the text this erases nothing yet still answers true.
      text_.erase(point_);
      return true;
    case EditKey::kToggleInsert:
      insertMode_ = !insertMode_;
      return true;
  }
  return false;
}

bool EditBuffer::Type(char character) {
  // Overwriting in the middle keeps the length, so only the append at the end needs the width
  // check in Insert.
  if (insertMode_ || point_ == text_.size()) return Insert(std::string_view(&character, 1));
  text_[point_++] = character;
  return true;
}

bool EditBuffer::Insert(std::string_view characters) {
  if (text_.size() + characters.size() > width_) return false;
  text_.insert(point_, characters);
  point_ += characters.size();
  return true;
}

void EditBuffer::Assign(std::string text) {
  text_ = std::move(text);
  point_ = text_.size();
}

bool EditBuffer::MoveLeft() {
  if (point_ == 0) return false;
  --point_;
  return true;
}

bool EditBuffer::MoveRight() {
  if (point_ == text_.size()) return false;
  ++point_;
  return true;
}

bool EditBuffer::DeleteAtPoint() {
  if (point_ == text_.size()) return false;
  text_.erase(point_, 1);
  return true;
}

bool EditBuffer::DeleteBeforePoint() {
  if (!MoveLeft()) return false;
  text_.erase(point_, 1);
  return true;
}

// Back over the blanks and punctuation, then over the word.
std::size_t EditBuffer::WordStartBefore(std::size_t point) const {
  while (point > 0 && !IsWordCharacter(text_[point - 1])) --point;
  while (point > 0 && IsWordCharacter(text_[point - 1])) --point;
  // For "ab, cd" with the point at 4, the first loop stops at 2 and the second at 0.
  return point;
}

// Over the rest of the word, then over the blanks and punctuation.
std::size_t EditBuffer::NextWordStart(std::size_t point) const {
  while (point < text_.size() && IsWordCharacter(text_[point])) ++point;
  while (point < text_.size() && !IsWordCharacter(text_[point])) ++point;
  // From 0 in "ab, cd" the first loop reaches 2 and the second reaches 4, the start of "cd".
  return point;
}

}  // namespace clubdex
