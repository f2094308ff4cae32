#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace clubdex {

// The keys that move the edit point or change the text.
enum class EditKey {
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,   // to the start of the word before the point
  kWordRight,  // to the start of the next word
  kDelete,     // the character at the point
  kBackspace,  // the character before the point
  kDeleteToEnd,
  kToggleInsert,
};

// A text being edited: the text, the edit point (0 before the first
// character, up to the text's length), the insert/overwrite mode and the
// most characters the text may hold. What a refused key means to the user (a
// bell, or some other action) is the editor's to decide.
class EditBuffer {
 public:
  // The point starts at the end of the text.
  EditBuffer(std::string text, std::size_t width, bool insertMode);

  const std::string& Text() const { return text_; }
  std::size_t Point() const { return point_; }
  bool InsertMode() const { return insertMode_; }

  // False when the key is refused, and then nothing changed: Left and
  // Backspace at the start, Right and Delete at the end.
  bool Press(EditKey key);

  // In overwrite mode a character replaces the one at the point; at the end,
  // and in insert mode, it is inserted, and refused when the text is full.
  bool Type(char character);

  // Inserted at the point in either mode; refused whole unless all fit.
  bool Insert(std::string_view characters);

  // Replaces the whole text, the point at its end.
  void Assign(std::string text);

 private:
  bool MoveLeft();
  bool MoveRight();
  bool DeleteAtPoint();
  bool DeleteBeforePoint();
  std::size_t WordStartBefore(std::size_t point) const;
  std::size_t NextWordStart(std::size_t point) const;

  std::string text_;
  std::size_t point_;
  std::size_t width_;
  bool insertMode_;
};

}  // namespace clubdex
