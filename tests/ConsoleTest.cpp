/*
 * Checks the console layer that the programs draw and read through, against a headless terminal.
 * The tests drive the terminal's screen, key queue, clock, bell and sound log and inspect them.
 * The cases cover number forms, cursor limits, key reading and pasted input, clock texts, and how
 * tones queue and drop keys.
 */
#include "Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Failure.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  HeadlessTerminal terminal;
  Console console{terminal};
};

// The plain form puts a blank before a non-negative number and the print form adds one trailing
// blank, so 0 and 5 give " 0 " and " 5 ", and the trimmed row reads " 0  5 -12".
TEST_F(ConsoleTest, NumbersTakePrintFormOnScreenAndPlainFormAsText) {
  console.LocateCursor(3, 1);
  console.PutText(0, false);
  console.PutText(5, false);
  console.PutText(-12, true);
  EXPECT_EQ(testing::TrimmedRow(console.Screen(), 3), " 0  5 -12");
  EXPECT_EQ(PlainForm(12), " 12");
  EXPECT_EQ(PlainForm(-7), "-7");
  EXPECT_EQ(PrintForm(-32768), "-32768 ");
}

// An omitted row keeps row 7. Rows run 1 to 25 and columns 1 to 80, and each pair just outside
// these raises IllegalFunctionCall.
TEST_F(ConsoleTest, LocateKeepsOmittedCoordinateAndRefusesOutOfRange) {
  console.LocateCursor(7, 9);
  console.LocateCursor(std::nullopt, 30);
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CursorColumn(), 30);
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    SCOPED_TRACE(::testing::Message() << row << "," << column);
    try {
      console.LocateCursor(row, column);
      ADD_FAILURE() << "no failure raised";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Code(), FailureCode::IllegalFunctionCall);
    }
  }
}

TEST_F(ConsoleTest, ReadKeyReturnsAtOnceAndLeavesKeyAsTyped) {
  // ReadKey does not wait: with no key typed it returns an empty string.
  EXPECT_EQ(console.ReadKey(), "");
  terminal.TypeKeys(std::string(kHomeKey));
  terminal.TypeKeys("a");
  // An extended key comes back as typed, two bytes with a leading NUL; the length argument keeps
  // that NUL in the string.
  EXPECT_EQ(console.ReadKey(), std::string("\0\x47", 2));
  EXPECT_EQ(console.ReadKey(), "a");
}

// Where single keys decide, a whole paste is discarded with one bell, and the typed key after it
// is read normally.
TEST_F(ConsoleTest, PasteIsDroppedWhereKeysDecideWithOneBell) {
  terminal.Paste("y\r\n");
  terminal.TypeKeys("n");
  EXPECT_EQ(console.ReadKey(), "n");
  EXPECT_EQ(terminal.BellCount(), 1);
  EXPECT_EQ(console.ReadKey(), "");
}

// In a field the pasted text is typed in, but its CR, LF and TAB are lost; the CR typed afterwards
// still arrives.
TEST_F(ConsoleTest, PasteIsTypedIntoAFieldLosingControlCodesWithOneBell) {
  terminal.Paste("a\r\n\tb");
  terminal.TypeKeys("\r");
  const std::vector<std::string> expected{"a", "b", "\r", ""};
  for (const std::string& key : expected) EXPECT_EQ(console.ReadEditingKey(), key);
  EXPECT_EQ(terminal.BellCount(), 1);
}

TEST_F(ConsoleTest, EachPasteRingsTheBellAtMostOnceTypedKeysAlways) {
  terminal.Paste("ab");
  terminal.TypeKeys("c");
  terminal.Paste("\r");
  const struct {
    std::string key;
    int beeps;
    int bellsAfter;
  } steps[] = {{"a", 2, 1}, {"b", 1, 1}, {"c", 2, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    EXPECT_EQ(console.ReadEditingKey(), step.key);
    for (int i = 0; i < step.beeps; ++i) console.Beep();
    EXPECT_EQ(terminal.BellCount(), step.bellsAfter);
  }
  EXPECT_EQ(console.ReadEditingKey(), "");
  EXPECT_EQ(terminal.BellCount(), 4);
}

TEST_F(ConsoleTest, TimeTextRoundsToNearestSecondAndWraps) {
  struct Case {
    int hour, minute, second, hundredths;
    const char* expected;
  };
  // Hundredths of 50 or more round up. A carry runs through minutes and hours (09:59:59.50 gives
  // 10:00:00), and past midnight it wraps to 00:00:00.
  for (const Case& c : {Case{10, 15, 29, 50, "10:15:30"}, Case{10, 15, 29, 49, "10:15:29"},
                        Case{23, 59, 59, 60, "00:00:00"}, Case{9, 59, 59, 50, "10:00:00"},
                        Case{0, 0, 0, 0, "00:00:00"}}) {
    SCOPED_TRACE(c.expected);
    terminal.SetClock(2026, 12, 12, c.hour, c.minute, c.second, c.hundredths);
    EXPECT_EQ(console.TimeText(), c.expected);
  }
}

TEST_F(ConsoleTest, DateTextAndSecondsSinceMidnight) {
  terminal.SetClock(2027, 3, 4, 1, 2, 3, 45);
  // Month, day and year with dashes; the seconds are 1*3600 + 2*60 + 3 + 0.45 = 3723.45.
  EXPECT_EQ(console.DateText(), "03-04-2027");
  EXPECT_FLOAT_EQ(console.SecondsSinceMidnight(), 3723.45f);
}

TEST_F(ConsoleTest, ToneKeepsSoundingAndBeepWaitsForIt) {
  console.Tone(100, 12.0);
  console.Beep();
  const auto& sounds = terminal.Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].frequencyHz, 100);
  EXPECT_NEAR(sounds[0].seconds, 0.659, 0.001);  // 12 ticks of 1/18.2 s
  // The beep is logged with frequency 0 and starts only when the tone has ended.
  EXPECT_EQ(sounds[1].frequencyHz, 0);
  EXPECT_NEAR(sounds[1].at - sounds[0].at, sounds[0].seconds, 1e-9);

  console.Tone(100, 12.0);
  console.Tone(100, 12.0);  // the second one starts when the first has ended
  EXPECT_NEAR(sounds[3].at - sounds[2].at, sounds[2].seconds, 1e-9);
}

TEST(ConsoleToneTest, KeysReadWhileTheToneSoundsAreDroppedExceptInFields) {
  struct Case {
    const char* what;
    double pause;  // before the key is typed
    bool editing;
    std::string read;
  };
  // A key typed at once or 0.6 s in falls inside the 0.659 s tone and is dropped; one typed at 0.7
  // s is kept, as is a key read into a field.
  const Case cases[] = {
      {"typed at once", 0, false, ""},
      {"typed while the tone sounds", 0.6, false, ""},
      {"typed after the tone", 0.7, false, "x"},
      {"typed into a field", 0, true, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessTerminal terminal;
    Console console(terminal);
    console.Tone(100, 12.0);  // 0.659 s
    console.DropKeysWhileToneSounds();
    if (c.pause > 0) terminal.AdvanceClock(c.pause);
    terminal.TypeKeys("x");
    console.WaitForKey();
    EXPECT_EQ(c.editing ? console.ReadEditingKey() : console.ReadKey(), c.read);
    // Whether the key is dropped or read, none is left queued.
    EXPECT_FALSE(terminal.KeysLeft());
  }
}

}  // namespace
}  // namespace clubdex
