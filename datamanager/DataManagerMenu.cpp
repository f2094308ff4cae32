/*
 * Builds the data manager's main menu on top of the part shared over the roster: the title, the
 * key help and eight entries on rows 8 to 15. Five entries run a screen, two hand over to the
 * roster or comments program by name, and the last says farewell. The spreadsheet entry opens a
 * submenu of its own.
 */
#include "DataManagerMenu.h"

#include "BackupScreens.h"
#include "ContactsScreen.h"
#include "SheetScreen.h"
#include "SpreadsheetScreens.h"

namespace clubdex {

namespace {

constexpr std::string_view kMenuKeys[] = {
    "1 or C         the players as contacts for a phone (vCard)",
    "2 or G         print the game-day sheet",
    "3 or B         back the team up into a folder",
    "4 or R         restore a backup",
    "5 or S         spreadsheet files: export, import, restore",
    "6 or P         the roster program (ClubdexM)",
    "7 or M         the comments program (ClubdexC)",
    "8, Q or Esc    quit",
};

void RunSpreadsheetMenu(DataManagerState& state) {
  // Each time the submenu is drawn, insert mode is turned on in the state. The closeFiles hook is
  // left empty.
  RunSuiteSubmenu(state.console, SpreadsheetMenu(state), MenuHooks{.onDraw = [&state] { state.insertMode = true; }, .closeFiles = {}});
}

}  // namespace

MenuDefinition DataManagerMenu(DataManagerState& state) {
  MenuDefinition menu = MenuOverTheRoster(state);
  menu.title = "T E A M   D A T A   M A N A G E R";
  menu.selectionLine = " Press a Selection (1 - 8 or <LETTER> of selection) ";
  menu.wrongKeyMessage = "Press 1 - 8  or <LETTER> of selection";
  menu.helpLines = kMenuKeys;
  // These entries replace any that the shared part set. The lambdas capture state by reference, so
  // the state must outlive the menu.
  menu.entries = {
      {8, "1 - <C>ontacts for a phone (vCard file)", "1C", MenuAction::RunFunction,
       [&state] { WriteContactsScreen(state); }, {}},
      {9, "2 - <G>ame-day sheet to the printer", "2G", MenuAction::RunFunction, [&state] { PrintSheetScreen(state); },
       {}},
      {10, "3 - <B>ack up the team", "3B", MenuAction::RunFunction, [&state] { BackUpScreen(state); }, {}},
      {11, "4 - <R>estore a backup", "4R", MenuAction::RunFunction, [&state] { RestoreBackupScreen(state); }, {}},
      {12, "5 - <S>preadsheet files: export, import, restore purged", "5S", MenuAction::RunFunction,
       [&state] { RunSpreadsheetMenu(state); }, {}},
      {13, "6 - <P>layer Data module", "6P", MenuAction::HandOver, {}, "ClubdexM"},
      {14, "7 - <M>anager's comments module", "7M", MenuAction::HandOver, {}, "ClubdexC"},
      {15, "8 - <Q>uit to operating system.", "8Q", MenuAction::Farewell, {}, {}},
  };
  return menu;
}

}  // namespace clubdex
