#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Console.h"
#include "HelpPanel.h"
#include "KeyedRecordFile.h"
#include "ProgramHandOver.h"

namespace clubdex {

// The welcome frame with its greeting, before the data file is indexed.
void ShowWelcomeFrame(Console& console);
// "Press any key to continue..." on row 23 and a key wait without a clock.
void WaitForKeyAtWelcome(Console& console);
// The farewell frame for five seconds or until a key, then a blank screen
// and the end.
// The caller has closed its files.
[[noreturn]] void SayFarewell(Console& console);

// Waits for Enter or Esc, ignoring every other key but the help's, which
// shows the two lines that say what Enter and Esc do; true for Enter.
bool WaitForEnterOrEsc(Console& console, std::string_view enterLine, std::string_view escLine);

// The first screen of a menu function: its title in the banner, what Enter
// does on row 4 and what Esc does on row 5. True when the user pressed Enter.
bool ShowEnterOrEscScreen(Console& console, std::string_view title, std::string_view enterLine,
                          std::string_view escLine);

// The first screen of a form that adds records: true for Enter, false for
// Esc. The index numbers records in 16 bits: a full file is refused here,
// with fullMessage, before anything is typed, not after a whole record has
// been.
bool ShowAddStartScreen(Console& console, const KeyedRecordFile& records, std::string_view title,
                        std::string_view enterLine, std::string_view fullMessage);

// Back: the entry leaves a submenu, as Esc does there.
enum class MenuAction { RunFunction, HandOver, Farewell, Back };

struct MenuEntry {
  int row;
  std::string_view text;
  std::string_view keys;  // upper-cased keys that choose the entry
  MenuAction action;
  std::function<void()> function;  // RunFunction
  std::string_view program;        // HandOver
};

struct MenuDefinition {
  std::string_view title;
  // Row 4, drawn afresh each time: "There are N records in the " and what
  // the records are counted in, e.g. "ClubdexM.Dat file".
  std::function<int()> recordCount;
  std::string countedIn;
  std::string_view selectionLine;  // row 5
  std::vector<MenuEntry> entries;
  std::string_view wrongKeyMessage;
  std::string_view versionLine;  // row 18, over the suite's credit on row 19
  std::string_view escLine = " Press <Esc> to quit ";  // row 6
  HelpLines helpLines;                                  // the menu's keys, for F1 and ?
};

// Hooks into the program that owns the menu.
struct MenuHooks {
  std::function<void()> onDraw;      // each time the menu is drawn
  std::function<void()> closeFiles;  // before a hand-over or the farewell
};

// The main loop: draws the menu, waits for a key and acts on it; a function
// returns to a fresh menu, a wrong key gets a framed message without a
// redraw, F1 or ? the menu's help panel. Ends the program by a hand-over or
// the farewell.
[[noreturn]] void RunSuiteMenu(Console& console, const SuitePrograms& programs,
                               const MenuDefinition& menu, const MenuHooks& hooks);

// A menu below the main one, drawn and answered as it is: a function
// returns to a fresh submenu; Esc, or an entry whose action is Back, returns
// to the caller.
void RunSuiteSubmenu(Console& console, const MenuDefinition& menu, const MenuHooks& hooks);

}  // namespace clubdex
