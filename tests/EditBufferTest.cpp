/*
 * Table-driven test of EditBuffer, the line editor's text and its point. Each case builds a buffer
 * from its start text, width and mode, with the point at the end of the text. It then applies the
 * keys through Apply: every key but the last must be accepted, and the last one's result must
 * match the case. Finally the text and the point are checked. Apply sends a variant to Press, Type
 * or Insert by its kind, and each of these returns true when the key was accepted.
 */
#include "EditBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace clubdex {
namespace {

// A block inserted whole, as the line input's Tab inserts its blanks.
struct Inserted {
  // A view, not a copy: the table's string literals outlive every buffer they are inserted into.
  std::string_view characters;
};
using Key = std::variant<EditKey, char, Inserted>;

bool Apply(EditBuffer& buffer, const Key& key) {
  if (const auto* editKey = std::get_if<EditKey>(&key)) return buffer.Press(*editKey);
  if (const auto* typed = std::get_if<char>(&key)) return buffer.Type(*typed);
  return buffer.Insert(std::get<Inserted>(key).characters);
}

// Named booleans keep the table's columns readable; kRefused is compared against Apply's result as
// !lastRefused.
constexpr bool kInsert = true;
constexpr bool kOverwrite = false;
constexpr bool kRefused = true;
constexpr bool kAccepted = false;

TEST(EditBufferTest, KeysActOnTheTextAndThePoint) {
  using enum EditKey;
  struct Case {
    const char* name;
    std::string start;  // the point starts at its end
    std::size_t width;
    bool insertMode;
    std::vector<Key> keys;  // each but the last accepted
    std::string text;
    std::size_t point;
    bool lastRefused;
  };
  // Worked cases: "abc" at width 3 has no room for an insert, though overwriting inside it still
  // works. Three blanks would make "abc" six characters at width 5, so the block is refused whole
  // and the text is unchanged. Word left from point 8 of "one--two" stops at 5, the start of
  // "two", and a second press skips "--" to 0.
  const Case cases[] = {
      {"overwrite replaces inside", "abc", 9, kOverwrite, {kHome, 'X'}, "Xbc", 1, kAccepted},
      {"overwrite appends at the end", "ab", 9, kOverwrite, {'X'}, "abX", 3, kAccepted},
      {"insert inside", "abc", 9, kInsert, {kHome, kRight, 'X'}, "aXbc", 2, kAccepted},
      {"full text refuses an insert", "abc", 3, kInsert, {kHome, 'X'}, "abc", 0, kRefused},
      {"full text still overwrites inside", "abc", 3, kOverwrite, {kHome, 'X'}, "Xbc", 1, kAccepted},
      {"full text refuses overwrite at the end", "abc", 3, kOverwrite, {'X'}, "abc", 3, kRefused},
      {"toggled to insert", "abc", 9, kOverwrite, {kHome, kToggleInsert, 'X'}, "Xabc", 1, kAccepted},
      {"toggled to overwrite", "abc", 9, kInsert, {kLeft, kToggleInsert, 'X'}, "abX", 3, kAccepted},
      {"block inserted in overwrite mode", "abc", 5, kOverwrite, {kHome, Inserted{"  "}}, "  abc", 2,
       kAccepted},
      {"block too long refused whole", "abc", 5, kInsert, {Inserted{"   "}}, "abc", 3, kRefused},
      {"Left", "abc", 9, kInsert, {kLeft}, "abc", 2, kAccepted},
      {"Left at the start", "abc", 9, kInsert, {kHome, kLeft}, "abc", 0, kRefused},
      {"Right at the end", "abc", 9, kInsert, {kHome, kEnd, kRight}, "abc", 3, kRefused},
      {"Delete at the point", "abc", 9, kInsert, {kLeft, kLeft, kDelete}, "ac", 1, kAccepted},
      {"Delete at the end", "abc", 9, kInsert, {kDelete}, "abc", 3, kRefused},
      {"Backspace before the point", "abc", 9, kInsert, {kLeft, kBackspace}, "ac", 1, kAccepted},
      {"Backspace at the start", "abc", 9, kInsert, {kHome, kBackspace}, "abc", 0, kRefused},
      {"word left to the word's start", "one--two", 9, kInsert, {kWordLeft}, "one--two", 5,
       kAccepted},
      {"word left over punctuation", "one--two", 9, kInsert, {kWordLeft, kWordLeft}, "one--two", 0,
       kAccepted},
      {"word right to the next word", "one, t", 9, kInsert, {kHome, kWordRight}, "one, t", 5,
       kAccepted},
      {"word right past the last word", "ab ", 9, kInsert, {kHome, kWordRight, kWordRight}, "ab ", 3,
       kAccepted},
      {"delete to the end", "abcd", 9, kInsert, {kHome, kRight, kDeleteToEnd}, "a", 1, kAccepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditBuffer buffer(c.start, c.width, c.insertMode);
    // An earlier key that is refused stops the case at once and prints its index in the key list.
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) ASSERT_TRUE(Apply(buffer, c.keys[i])) << i;
    EXPECT_EQ(Apply(buffer, c.keys.back()), !c.lastRefused);
    EXPECT_EQ(buffer.Text(), c.text);
    EXPECT_EQ(buffer.Point(), c.point);
  }
}

}  // namespace
}  // namespace clubdex
