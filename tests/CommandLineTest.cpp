/*
 * Checks which command lines CheckCommandLine answers before the program starts, the status it
 * returns, and how each output stream begins.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace clubdex {
namespace {

TEST(CommandLine, AnswersBeforeTheProgramStarts) {
  const ProgramIdentity program{"ClubdexM", "Keeps players.", "1.2.3"};
  struct Case {
    std::vector<const char*> arguments;
    bool onTerminal;
    std::optional<int> status;
    const char* out;  // start of what goes to standard output
    const char* err;  // start of what goes to standard error
  };
  // No status means the program goes on; --version works off a terminal, while -h or any extra
  // argument gets the usage on standard error with status 2.
  const Case cases[] = {
      {{}, true, std::nullopt, "", ""},
      {{"--version"}, false, 0, "ClubdexM 1.2.3\n", ""},
      {{"--help"}, true, 0, "Usage: ClubdexM", ""},
      {{"-h"}, true, 2, "", "Usage: ClubdexM"},
      {{"--help", "extra"}, true, 2, "", "Usage: ClubdexM"},
      {{}, false, 1, "", "ClubdexM: standard input and output must be a terminal"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"ClubdexM"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(::testing::PrintToString(argv));
    std::ostringstream out, err;
    EXPECT_EQ(CheckCommandLine(static_cast<int>(argv.size()), argv.data(), program, c.onTerminal, out, err),
              c.status);
    // rfind from position 0 tests that the stream starts with the expected text.
    EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << out.str();
    EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
    // An empty expected start means the stream must stay empty altogether.
    if (*c.out == '\0') {
      EXPECT_EQ(out.str(), "");
    }
    if (*c.err == '\0') {
      EXPECT_EQ(err.str(), "");
    }
  }
}

}  // namespace
}  // namespace clubdex
