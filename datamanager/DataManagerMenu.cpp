#include "DataManagerMenu.h"

#include "BackupScreens.h"
#include "ClubdexVersion.h"
#include "ContactsScreen.h"
#include "SheetScreen.h"
#include "SpreadsheetScreens.h"

namespace clubdex {

namespace {

void RunSpreadsheetMenu(DataManagerState& state) {
  RunSuiteSubmenu(state.console, SpreadsheetMenu(state), MenuHooks{.onDraw = [&state] { state.insertMode = true; }, .closeFiles = {}});
}

}  // namespace

MenuDefinition DataManagerMenu(DataManagerState& state) {
  return MenuDefinition{
      .title = "T E A M   D A T A   M A N A G E R",
      .recordCount = [&state] { return state.records.RecordCount(); },
      .countedIn = state.records.Params().dataFileName + " file",
      .selectionLine = " Press a Selection (1 - 8 or <LETTER> of selection) ",
      .entries =
          {
              {8, "1 - <C>ontacts for a phone (vCard file)", "1C", MenuAction::RunFunction,
               [&state] { WriteContactsScreen(state); }, {}},
              {9, "2 - <G>ame-day sheet to the printer", "2G", MenuAction::RunFunction,
               [&state] { PrintSheetScreen(state); }, {}},
              {10, "3 - <B>ack up the team", "3B", MenuAction::RunFunction, [&state] { BackUpScreen(state); }, {}},
              {11, "4 - <R>estore a backup", "4R", MenuAction::RunFunction, [&state] { RestoreBackupScreen(state); },
               {}},
              {12, "5 - <S>preadsheet files: export, import, restore purged", "5S", MenuAction::RunFunction,
               [&state] { RunSpreadsheetMenu(state); }, {}},
              {13, "6 - <P>layer Data module", "6P", MenuAction::HandOver, {}, "ClubdexM"},
              {14, "7 - <M>anager's comments module", "7M", MenuAction::HandOver, {}, "ClubdexC"},
              {15, "8 - <Q>uit to operating system.", "8Q", MenuAction::Farewell, {}, {}},
          },
      .wrongKeyMessage = "Press 1 - 8  or <LETTER> of selection",
      .versionLine = "Clubdex team data manager version " CLUBDEX_SHORT_VERSION,
  };
}

}  // namespace clubdex
