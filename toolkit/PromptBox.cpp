/*
 * Asks for one line inside a single-line box across columns 10 to 71 of rows 21 to 23.
 */
#include "PromptBox.h"

#include "LineInput.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

constexpr int kBoxLeft = 10, kBoxRight = 71;

}  // namespace

std::string AskInBox(Console& console, std::string_view prompt, std::string_view hint, std::string_view offered) {
  ClearRows(console, 21, 23, 1, 80);
  DrawBox(console, LineStyle::Single, 21, kBoxLeft, 23, kBoxRight);
  CenterText(console, 23, hint);
  const int column = kBoxLeft + 2;
  console.LocateCursor(22, column);
  // Columns 12 to 70 give 59 cells, less the prompt: a 9-character prompt leaves 50.
  const auto room = static_cast<std::size_t>(kBoxRight - 1 - column + 1) - prompt.size();
  std::string text = ReadLineInFrame(console, prompt, false, room, offered);
  ClearRows(console, 21, 23, 1, 80);
  return text;
}

}  // namespace clubdex
