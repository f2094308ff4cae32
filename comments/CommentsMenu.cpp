/*
 * Builds the comments program's main menu as data for the suite shell. Each entry pairs a screen
 * row, its label, the keys that select it and an action. Three entries run a screen of this
 * program on the shared state, three hand over to another program by name, and the last says
 * farewell.
 */
#include "CommentsMenu.h"

#include "ClubdexVersion.h"
#include "CommentForm.h"
#include "CommentListing.h"
#include "CommentViewer.h"

namespace clubdex {

namespace {

// The menu's keys, for its help panel; letters in either case.
constexpr std::string_view kMenuKeys[] = {
    "1 or M         make or add to the comments on a player",
    "2 or D         display, edit, find or print the comments",
    "3 or L         print the comments on all players",
    "4 or R         return to the roster program (ClubdexM)",
    "5 or C         the team data manager (ClubdexD)",
    "6 or G         the statistics program (ClubdexS)",
    "7, Q or Esc    quit",
};

}  // namespace

// The lambdas capture state by reference, so the state must outlive the returned menu. The record
// count is read each time the shell asks for it, not once here.
MenuDefinition CommentsMenu(CommentsState& state) {
  // Rows 8 to 14 hold the seven entries, one per row, in the order of their digits.
  return MenuDefinition{
      .title = "  M A N A G E R S  C O M M E N T S  M E N U  ",
      .recordCount = [&state] { return state.records.RecordCount(); },
      .countedIn = "Manager's comments file",
      .selectionLine = " Press a Selection (1 - 7 or <LETTER> of selection) ",
      .entries =
          {
              {8, "1 - <M>ake comments on a player ", "1M", MenuAction::RunFunction,
               [&state] { MakeComments(state); }, {}},
              {9, "2 - <D>isplay and/or print manager's comments on a player ", "2D",
               MenuAction::RunFunction, [&state] { ViewComments(state); }, {}},
              {10, "3 - <L>ist the manager's comments on all of the players", "3L",
               MenuAction::RunFunction, [&state] { PrintCommentList(state); }, {}},
              {11, "4 - <R>eturn to the Player Data module ", "4R", MenuAction::HandOver, {},
               "ClubdexM"},
              {12, "5 - <C>hain to Team Data Manager module", "5C", MenuAction::HandOver, {},
               "ClubdexD"},
              {13, "6 - <G>o to Team Statistics Module", "6G", MenuAction::HandOver, {},
               "ClubdexS"},
              {14, "7 - <Q>uit and return to Operating System ", "7Q", MenuAction::Farewell, {},
               {}},
          },
      // 8, the roster's last item, is none here and gets this message too.
      .wrongKeyMessage = "Press 1 - 7  or <LETTER> of selection",
      .versionLine = "Clubdex manager's comments version " CLUBDEX_SHORT_VERSION,
      .helpLines = kMenuKeys,
  };
}

}  // namespace clubdex
