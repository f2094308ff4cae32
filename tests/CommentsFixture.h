#pragma once

#include <gtest/gtest.h>

#include "CommentsProgram.h"
#include "HeadlessTerminal.h"
#include "PrinterPorts.h"
#include "StoredRecords.h"
#include "TestSupport.h"

namespace clubdex::testing {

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
