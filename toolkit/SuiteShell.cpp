/*
 * Runs the suite's menus and the screens around them. The main loop sends each key to a function,
 * a hand-over to another program, or the farewell; the submenu loop returns to its caller instead.
 * Both loops redraw the whole menu only after a function has run, so a wrong-key message leaves
 * the drawn menu in place. Functions run through RunMenuFunction, so a stopped print job becomes a
 * message rather than ending the menu. hooks.closeFiles runs before each hand-over and before the
 * farewell.
 */
#include "SuiteShell.h"

#include "BlankText.h"
#include "KeyTexts.h"
#include "Printer.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// The welcome and farewell frames share these bounds, and row 12, where their greeting is centred,
// lies inside rows 10-14.
constexpr int kFrameTop = 10, kFrameLeft = 20, kFrameBottom = 14, kFrameRight = 61;
constexpr int kMenuColumn = 20;

// recordCount is called on every draw, so row 4 counts records that the last function added or
// removed.
void DrawMenu(Console& console, const MenuDefinition& menu, const MenuHooks& hooks) {
  ClearWorkArea(console);
  hooks.onDraw();
  DrawTitleBanner(console);
  ShowTitle(console, menu.title);
  CenterText(console, 4, "There are" + PlainForm(menu.recordCount()) + " records in the " + menu.countedIn);
  CenterText(console, 5, menu.selectionLine);
  CenterText(console, 6, menu.escLine);
  for (const MenuEntry& entry : menu.entries) {
    console.LocateCursor(entry.row, kMenuColumn);
    console.PutText(entry.text, true);
  }
  CenterText(console, 18, menu.versionLine);
  CenterText(console, 19, "Written for the team manager by the Clubdex developers");
}

// A print job stopped with Esc ends the function it was printed from; the
// menu says so and goes on.
void RunMenuFunction(Console& console, const std::function<void()>& function) {
  try {
    function();
  } catch (const PrintingStopped&) {
    ShowMessage(console, "Printing stopped");
  }
}

// Only a one-character key can choose an entry, so a two-character extended key such as F1 never
// matches. The first entry whose keys hold the character wins, so a key listed twice goes to the
// earlier entry.
const MenuEntry* FindEntry(const MenuDefinition& menu, const std::string& key) {
  if (key.size() != 1) return nullptr;
  for (const MenuEntry& entry : menu.entries) {
    if (entry.keys.find(key[0]) != std::string_view::npos) return &entry;
  }
  return nullptr;
}

}  // namespace

bool WaitForEnterOrEsc(Console& console, std::string_view enterLine, std::string_view escLine) {
  // The help panel gets the lines without their outer blanks, while the screen shows them centred
  // with their blanks.
  const std::string_view help[] = {TrimBlanks(enterLine), TrimBlanks(escLine)};
  do {
    WaitKeyWithHelp(console, help);
  } while (console.LastKey() != kEscKey && console.LastKey() != kEnterKey);
  return console.LastKey() == kEnterKey;
}

bool ShowEnterOrEscScreen(Console& console, std::string_view title, std::string_view enterLine,
                          std::string_view escLine) {
  ClearWorkArea(console);
  ShowTitle(console, title);
  CenterText(console, 4, enterLine);
  CenterText(console, 5, escLine);
  return WaitForEnterOrEsc(console, enterLine, escLine);
}

bool ShowAddStartScreen(Console& console, const KeyedRecordFile& records, std::string_view title,
                        std::string_view enterLine, std::string_view fullMessage) {
  bool enter = false;
  // Enter on a file with no room shows fullMessage and then the start screen again. Esc returns
  // false, and Enter with room returns true.
  while ((enter = ShowEnterOrEscScreen(console, title, enterLine, "Press <Esc> to return to Main Menu")) &&
         !records.CanAppend()) {
    ShowMessage(console, fullMessage);
  }
  return enter;
}

void ShowWelcomeFrame(Console& console) {
  console.ClearScreen();
  DrawTripleFrame(console, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight);
  CenterText(console, 12, " Welcome to Clubdex ");
}

void WaitForKeyAtWelcome(Console& console) {
  CenterText(console, 23, "Press any key to continue...");
  // ReadKey gives an empty key when none is waiting, and WaitForKey then blocks until one is. The
  // cursor is hidden again before each read.
  for (;;) {
    console.SetCursorShape(false);
    if (!console.ReadKey().empty()) break;
    console.WaitForKey();
  }
  ClearWorkArea(console);
}

void SayFarewell(Console& console) {
  console.ClearScreen();
  CenterText(console, 12, " Thank you for using Clubdex ");
  DrawTripleFrame(console, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight);
  // Five seconds, or less for whoever does not want to wait.
  constexpr double kFarewellSeconds = 5;
  // One PC timer tick: 65536 / 1193182 is about 0.0549 s, so the wait polls about 18 times a
  // second.
  constexpr double kOneTick = 65536.0 / 1193182.0;
  Terminal& terminal = console.Backend();
  const double end = terminal.MonotonicSeconds() + kFarewellSeconds;
  while (console.ReadKey().empty() && terminal.MonotonicSeconds() < end) {
    console.IdleBetweenClockReads(kOneTick);
  }
  console.ClearScreen();
  console.LocateCursor(1, 1);
  EndProgram(console);
}

void RunSuiteMenu(Console& console, const SuitePrograms& programs, const MenuDefinition& menu,
                  const MenuHooks& hooks) {
  for (;;) {
    DrawMenu(console, menu, hooks);
    for (bool redraw = false; !redraw;) {
      WaitKeyWithHelp(console, menu.helpLines);
      const std::string& key = console.LastKey();
      const MenuEntry* entry = FindEntry(menu, key);
      // SayFarewell never returns, so Esc and a Farewell entry end the program here.
      if (key == kEscKey || (entry && entry->action == MenuAction::Farewell)) {
        hooks.closeFiles();
        SayFarewell(console);
      }
      if (!entry) {
        ShowMessage(console, menu.wrongKeyMessage);
      } else if (entry->action == MenuAction::RunFunction) {
        RunMenuFunction(console, entry->function);
        redraw = true;
      } else if (!programs.Find(entry->program)) {
        ShowMessage(console, std::string(entry->program) + " is not installed");
      } else {
        hooks.closeFiles();
        RunProgram(console, programs, entry->program);
      }
    }
  }
}

void RunSuiteSubmenu(Console& console, const MenuDefinition& menu, const MenuHooks& hooks) {
  for (;;) {
    DrawMenu(console, menu, hooks);
    for (bool redraw = false; !redraw;) {
      // Here WaitKey is used, not WaitKeyWithHelp, so F1 and any HandOver or Farewell entry get
      // the wrong-key message.
      WaitKey(console);
      const MenuEntry* entry = FindEntry(menu, console.LastKey());
      if (console.LastKey() == kEscKey || (entry && entry->action == MenuAction::Back)) return;
      if (entry && entry->action == MenuAction::RunFunction) {
        RunMenuFunction(console, entry->function);
        redraw = true;
      } else {
        ShowMessage(console, menu.wrongKeyMessage);
      }
    }
  }
}

}  // namespace clubdex
