/*
 * Checks FittedPhone, which rewrites a phone number that is too long for a field of the given
 * width, or gives nullopt when no form of it fits. Ten digits are grouped as NNN-NNN-NNNN where
 * the width allows.
 */
#include "PhoneNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace clubdex {
namespace {

TEST(PhoneNumberTest, ANumberTooLongIsWrittenToFitWhereItCanBe) {
  struct Case {
    const char* text;
    std::optional<std::string> fitted;
  };
  const std::vector<Case> cases{
      {"(217) 555-0240", "217-555-0240"},
      {"217 555 0240   ", "217-555-0240"},
      {"(217)555.0240.", "217-555-0240"},
      {"2 1 7 5 5 5 0 2 4 0", "217-555-0240"},
      {"555 0101 ext. 12", "5550101ext12"},
      {"+1 (217) 555-02", "+1217555-02"},
      {"+1 (217) 555-0240", std::nullopt},
      {"217-555-0240 cell", std::nullopt},
      {"(217) 555-0240 ext 5", std::nullopt},
      {"ask his mother first", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 12 is the phone field's width; the 12-character "+1 (217) 555-02" is still refitted, as
    // "+1217555-02".
    EXPECT_EQ(FittedPhone(c.text, 12), c.fitted);
  }
}

// A field narrower than NNN-NNN-NNNN takes ten digits only as they are.
TEST(PhoneNumberTest, TenDigitsGroupedOnlyWhereTheGroupsFit) {
  // At width 11 only the second dash fits: "217555-0240" is exactly 11 characters.
  EXPECT_EQ(FittedPhone("(217) 555-0240", 11), "217555-0240");
  EXPECT_EQ(FittedPhone("(217) 555 0240", 10), "2175550240");
  // The same digits written with a dash get no fitted form at width 10, though the spaced form
  // does.
  EXPECT_EQ(FittedPhone("(217) 555-0240", 10), std::nullopt);
}

}  // namespace
}  // namespace clubdex
