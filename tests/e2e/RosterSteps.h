#pragma once

// Steps through the built roster program that several end-to-end tests take
// on the way to what they check. Call them inside ASSERT_NO_FATAL_FAILURE: a
// step that cannot be reached then ends the test there, as it would written
// out in the test; a failure names the test's line as well as the step's.

#include <gtest/gtest.h>

#include <chrono>
#include <source_location>
#include <string>
#include <string_view>

#include "PtySession.h"

namespace clubdex::e2e {

// A message's tone lasts 12 clock ticks (0.66 s), and the keys typed while it
// sounds are dropped. The tone starts before the message is drawn, so a key
// typed this long after the message shows is taken.
inline constexpr Millis kMessageTone{700};

// From a program's welcome screen to its menu, whose title shows on row 2.
inline ::testing::AssertionResult ReachMenu(PtySession& session, std::string_view title) {
  if (auto welcome = session.WaitForRow(23, "Press any key to continue..."); !welcome) return welcome;
  session.Send(" ");
  return session.WaitForRow(2, title);
}

// Waits for a message on row 22 and answers it with key once its tone is over.
inline void AnswerMessage(PtySession& session, std::string_view message, std::string_view key = " ",
                          std::source_location where = std::source_location::current()) {
  const ::testing::ScopedTrace caller(where.file_name(), static_cast<int>(where.line()),
                                      "answering the message");
  ASSERT_TRUE(session.WaitForRow(22, message));
  session.PumpFor(kMessageTone);
  session.Send(key);
}

// With "Is this correct and ready to put in file?" asked: stores the record,
// leaves the form for the menu, which counts `records` players, and quits.
inline void StoreRecordAndQuit(PtySession& session, int records,
                               std::source_location where = std::source_location::current()) {
  const ::testing::ScopedTrace caller(where.file_name(), static_cast<int>(where.line()),
                                      "storing the record and quitting");
  session.Send("y");
  ASSERT_TRUE(session.WaitForRow(4, "Press <Enter> to add or edit a record"));
  session.Send(Keys::Esc);
  ASSERT_TRUE(session.WaitForRow(
      4, "There are " + std::to_string(records) + " records in the ClubdexM.Dat file"));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(std::chrono::seconds(8), where), ExitStatus::Exited(0));
}

// With the view command typed: asks for record 1 of a file holding one player
// and waits until it is shown.
inline void ViewTheOnlyRecord(PtySession& session,
                              std::source_location where = std::source_location::current()) {
  const ::testing::ScopedTrace caller(where.file_name(), static_cast<int>(where.line()),
                                      "viewing the only record");
  ASSERT_TRUE(session.WaitForRow(4, "Press <Enter> to view a record"));
  session.Send(Keys::Enter);
  session.Send("1");
  session.Send(Keys::Enter);
  ASSERT_TRUE(session.WaitForRow(4, "Record Number: 1 of 1"));
}

}  // namespace clubdex::e2e
