#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessTerminal.h"
#include "OpenAndIndex.h"
#include "PrinterPorts.h"
#include "RosterProgram.h"
#include "TestSupport.h"

namespace clubdex::testing {

// A player record with a name and the street filled in, the rest blank.
inline std::string PlayerBytes(const std::string& name, const std::string& street = "",
                               char mark = ' ') {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  StoreField(record, kPlayerName, name);
  StoreField(record, kStreetAdd, street);
  SetDeleteMark(record, mark);
  return std::string(record.begin(), record.end());
}

// The roster state over a player file in a temporary directory, indexed, with
// the printer captured. Tests type keys and call one screen procedure.
class RosterFixture : public ::testing::Test {
 protected:
  void WritePlayers(const std::string& bytes) { WriteFileBytes(dir / "ClubdexM.Dat", bytes); }

  // The printer is the captured one unless another port is given.
  RosterState& Open(PrinterPort* port = nullptr) {
    options.dataDirectory = dir.Path();
    options.programDirectories = {dir.Path()};
    options.printerPort = port != nullptr ? port : &printer;
    state.emplace(console, options);
    OpenAndIndex(console, state->records, state->playerBuffer);
    return *state;
  }

  // Runs a procedure until the key script runs out.
  template <typename Procedure>
  void RunUntilScriptEnds(Procedure procedure) {
    EXPECT_THROW(procedure(*state), ScriptExhausted);
  }

  std::string DataFile() const { return ReadFileBytes(dir / "ClubdexM.Dat"); }
  std::string Row(int row) const { return TrimmedRow(console.Screen(), row); }
  std::string ShownRow(int row) const { return TrimmedRow(terminal.Presented(), row); }

  // The printed output split into lines (without their CR LF).
  std::vector<std::string> PrintedLines() const {
    std::vector<std::string> lines;
    const std::string& bytes = printer.Bytes();
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    EXPECT_EQ(start, bytes.size()) << "output does not end with a line end";
    return lines;
  }

  TempDir dir;
  ProgramOptions options;
  HeadlessTerminal terminal;
  Console console{terminal};
  CapturedPrinterPort printer;
  std::optional<RosterState> state;
};

}  // namespace clubdex::testing
