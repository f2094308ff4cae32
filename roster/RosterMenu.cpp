/*
 * Describes the roster's main menu as data, with eight entries on rows 8 to 15. Each entry carries
 * the keys that choose it as a digit and a letter, such as "1A". Entries 1 to 4 run a roster
 * function on the shared state, 5 to 7 hand over to another program by name, and 8 is the
 * farewell. Every lambda captures state by reference, so the state must outlive the returned
 * definition.
 */
#include "RosterMenu.h"

#include "ClubdexVersion.h"
#include "PlayerForm.h"
#include "RosterBrowser.h"
#include "RosterListing.h"
#include "RosterPurge.h"

namespace clubdex {

namespace {

// The menu's keys, for its help panel; letters in either case.
constexpr std::string_view kMenuKeys[] = {
    "1 or A         add players to your team",
    "2 or V         view, edit, print, mark or unmark a record",
    "3 or P         print a list of all players",
    "4 or D         delete the marked records",
    "5 or T         the team data manager (ClubdexD)",
    "6 or G         the statistics program (StatisticsModule)",
    "7 or C         the comments program (ClubdexC)",
    "8, Q or Esc    quit",
};

}  // namespace

// The count shown comes from a callback that reads the file each time it is called. It therefore
// reflects players added or purged since the definition was built.
MenuDefinition RosterMenu(RosterState& state) {
  // The counted-in text is built from the data file name in the record file's parameters, so it
  // names whichever file the roster opened.
  return MenuDefinition{
      .title = "  C L U B D E X   M E N U  ",
      .recordCount = [&state] { return state.records.RecordCount(); },
      .countedIn = state.records.Params().dataFileName + " file",
      .selectionLine = " Press a Selection (1 - 8 or <LETTER> of selection) ",
      .entries =
          {
              {8, "1 - <A>dd Players to YOUR Team ", "1A", MenuAction::RunFunction,
               [&state] { AddPlayers(state); }, {}},
              {9, "2 - <V>iew, Edit, Print a Record, Mark or Unmark a Record", "2V",
               MenuAction::RunFunction, [&state] { ViewRoster(state); }, {}},
              {10, "3 - <P>rint a list of all players  ", "3P", MenuAction::RunFunction,
               [&state] { PrintRosterList(state); }, {}},
              {11, "4 - <D>elete a Marked Record ", "4D", MenuAction::RunFunction,
               [&state] { PurgeMarkedRecords(state); }, {}},
              {12, "5 - <T>o Team Data Manager module", "5T", MenuAction::HandOver, {}, "ClubdexD"},
              {13, "6 - <G>o to Team Statistics Module", "6G", MenuAction::HandOver, {},
               "StatisticsModule"},
              {14, "7 - <C>hain to Comments module.", "7C", MenuAction::HandOver, {}, "ClubdexC"},
              {15, "8 - <Q>uit to operating system.", "8Q", MenuAction::Farewell, {}, {}},
          },
      .wrongKeyMessage = "Press 1 - 8  or <LETTER> of selection",
      .versionLine = "Clubdex roster version " CLUBDEX_SHORT_VERSION,
      .helpLines = kMenuKeys,
  };
}

}  // namespace clubdex
