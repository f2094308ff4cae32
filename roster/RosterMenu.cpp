#include "RosterMenu.h"

#include <string>

#include "ClubdexVersion.h"
#include "PlayerForm.h"
#include "RosterBrowser.h"
#include "RosterListing.h"
#include "RosterPurge.h"

namespace clubdex {

namespace {

constexpr std::string_view kVersionLine = "Clubdex roster version " CLUBDEX_SHORT_VERSION;
constexpr std::string_view kAuthorLine = "Written for the team manager by the Clubdex developers";

}  // namespace

MenuDefinition RosterMenu(RosterState& state) {
  auto addPlayers = [&state] { AddPlayers(state); };
  auto viewRoster = [&state] { ViewRoster(state); };
  auto printList = [&state] { PrintRosterList(state); };
  auto purge = [&state] { PurgeMarkedRecords(state); };
  return MenuDefinition{
      .title = "  C L U B D E X   M E N U  ",
      .countLine =
          [&state] {
            return "There are" + PlainForm(state.records.RecordCount()) + " records in the " +
                   state.records.Params().dataFileName + " file";
          },
      .selectionLine = " Press a Selection (1 - 8 or <LETTER> of selection) ",
      .entries =
          {
              {8, "1 - <A>dd Players to YOUR Team ", "1A", MenuAction::RunFunction, addPlayers, {}},
              {9, "2 - <V>iew, Edit, Print a Record, Mark or Unmark a Record", "2V",
               MenuAction::RunFunction, viewRoster, {}},
              {10, "3 - <P>rint a list of all players  ", "3P", MenuAction::RunFunction, printList,
               {}},
              {11, "4 - <D>elete a Marked Record ", "4D", MenuAction::RunFunction, purge, {}},
              {12, "5 - <T>o Team Data Manager module", "5T", MenuAction::HandOver, {}, "ClubdexD"},
              {13, "6 - <G>o to Team Statistics Module", "6G", MenuAction::HandOver, {},
               "StatisticsModule"},
              {14, "7 - <C>hain to Comments module.", "7C", MenuAction::HandOver, {}, "ClubdexC"},
              {15, "8 - <Q>uit to operating system.", "8Q", MenuAction::Farewell, {}, {}},
          },
      .wrongKeyMessage = "Press 1 - 8  or <LETTER> of selection",
      .creditLines = {kVersionLine, kAuthorLine},
  };
}

}  // namespace clubdex
