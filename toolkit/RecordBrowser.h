#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Console.h"
#include "FindText.h"
#include "HelpPanel.h"
#include "KeyedRecordFile.h"
#include "Printer.h"
#include "ProgramState.h"

namespace clubdex {

// The browsers of both programs: a start screen, a look-up by name, then one
// record at a time in name order, PgUp and PgDn wrapping round, F finding a
// text, Esc back to the menu, F1 or ? the keys. Each program says what it
// shows and adds its own keys.
class RecordBrowser {
 public:
  struct Texts {
    std::string_view title;            // of the start screen
    std::string_view enterLine;        // what Enter does there
    std::string_view commands;         // row 21 while a record is shown
    std::string_view wrongKeyMessage;  // for any other key
    int numberColumn;                  // of "Record Number:" on row 4
    std::string_view notFound;         // after a name no name begins with
    HelpLines ownKeys;                 // the program's own keys, for F1 and ?
  };

  RecordBrowser(ProgramState& state, Texts texts, std::span<const FieldSpan> findFields);
  virtual ~RecordBrowser() = default;
  RecordBrowser(const RecordBrowser&) = delete;
  RecordBrowser& operator=(const RecordBrowser&) = delete;

  // Until the user leaves the start screen or the records with Esc.
  void Run();

 protected:
  // Asks for the name to start at; the position, or nothing once a message
  // has said why there is none, and the start screen comes again.
  virtual std::optional<int> LookUp() = 0;
  // Reads the record at position and shows it in the work area.
  virtual void ShowRecord(int position) = 0;
  // Acts on a key of the program's own; false when it is not one.
  virtual bool ActOnKey(const std::string& key, int& position) = 0;

  // The look-up's question on rows 4 and 5: the name typed, in capitals as
  // a name is stored, or nothing when none was typed, which emptyMessage
  // then says. No more is taken than a name holds.
  std::optional<std::string> AskForName(std::string_view askLine, std::string_view prompt,
                                        std::string_view emptyMessage);
  // Where browsing starts for a name typed, in a file that has records: at
  // the name, or the first that begins with it (KeyedRecordFile::LookUpName).
  // When no name begins with it a message says so, naming all of it, and
  // the nearest name in name order is shown (past the last: the first).
  int PositionOfName(std::string_view name);

  Console& console_;
  const KeyedRecordFile& records_;

 private:
  void Browse(int position);
  void ShowRecordNumber(int position);
  // PgDn past the last record goes to the first and PgUp before the first to
  // the last; an empty file stays at 1.
  int Wrapped(int position) const;

  Texts texts_;
  std::span<const FieldSpan> findFields_;
  std::string& lastFindText_;
  std::vector<std::string_view> helpLines_;
};

// P on a shown record: the progress on row 23, then printLines and the end
// of the print job; a printer that fails says so, and the browser goes on
// (see RunPrintout).
void PrintShownRecord(ProgramState& state, int position, const std::function<void()>& printLines);

}  // namespace clubdex
