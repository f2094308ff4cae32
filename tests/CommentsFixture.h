#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CommentsProgram.h"
#include "HeadlessTerminal.h"
#include "PrinterPorts.h"
#include "TestSupport.h"

namespace clubdex::testing {

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A comment record as stored: name, date and the given lines, blank-padded.
inline std::string Comment(const std::string& name, const std::string& date,
                           const std::map<int, std::string>& lines) {
  std::string bytes = Padded(name, 25) + Padded(date, 9);
  for (int line = 1; line <= 13; ++line) {
    auto found = lines.find(line);
    bytes += Padded(found == lines.end() ? "" : found->second, 70);
  }
  return bytes;
}

// A stored comment record with a date and a first comment line.
inline std::string Comment(const std::string& name, const std::string& date, const std::string& line1) {
  return Comment(name, date, std::map<int, std::string>{{1, line1}});
}

// The whole comments program headless in a temporary folder, its printing
// captured; tests type keys and run it until they run out.
class CommentsProgramTest : public ::testing::Test {
 protected:
  CommentsProgramTest() {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
    options.printerPort = &port;
  }

  void RunUntilTheKeysRunOut(HeadlessTerminal& run) {
    Console console(run);
    EXPECT_THROW(RunCommentsProgram(console, options), ScriptExhausted);
  }

  std::string DataFile() const { return ReadFileBytes(dir / "ClubdexC.Dat"); }

  TempDir dir;
  CapturedPrinterPort port;
  ProgramOptions options;
};

}  // namespace clubdex::testing
