/*
 * Builds the statistics program's main menu. Six entries each page one team statistic, two hand
 * over to the roster and comments programs, and one quits. A statistic entry fetches its section
 * through StatisticFor when chosen, so each section is made the first time it is picked and reused
 * afterwards.
 */
#include "StatisticsMenu.h"

#include "ClubdexVersion.h"
#include "LinePager.h"
#include "TeamStatistics.h"

namespace clubdex {

namespace {

constexpr std::string_view kTitle = "T E A M   S T A T I S T I C S";

// These are the help lines the shell shows. Their keys repeat the entries' key strings below, so a
// changed key must be changed in both places.
constexpr std::string_view kMenuKeys[] = {
    "1 or A         the players counted and grouped by age",
    "2 or P         the positions and who can play them",
    "3 or E         physical exam due or missing",
    "4 or N         players with no emergency contact",
    "5 or R         restrictions on physical activity",
    "6 or C         latest comments, players without any",
    "7 or D         the roster program (ClubdexM)",
    "8 or M         the comments program (ClubdexC)",
    "9, Q or Esc    quit",
};

// The state is captured by reference, so the menu must not outlive it. The pager is given "No
// players" for a section that has no lines.
MenuEntry SectionEntry(StatisticsState& state, int row, std::string_view text, std::string_view keys,
                       StatisticsItem item) {
  return {row, text, keys, MenuAction::RunFunction,
          [&state, item] {
            const StatisticsSection& section = StatisticFor(state, item);
            PageLines(state,
                      {.title = kTitle, .heading = section.heading, .lines = section.lines, .whenEmpty = "No players"});
          },
          {}};
}

}  // namespace

MenuDefinition StatisticsMenu(StatisticsState& state) {
  // The record count is a lambda that reads the players' number each time it is called. The menu
  // is built before the open step reads the team, so a value taken here would be stale.
  return MenuDefinition{
      .title = kTitle,
      .recordCount = [&state] { return static_cast<int>(state.team.players.size()); },
      .countedIn = "ClubdexM.Dat file",
      .selectionLine = " Press a Selection (1 - 9 or <LETTER> of selection) ",
      .entries =
          {
              SectionEntry(state, 8, "1 - <A>ges: the players counted and grouped by age", "1A", kAgesItem),
              SectionEntry(state, 9, "2 - <P>ositions and the players who can play them", "2P", kPositionsItem),
              SectionEntry(state, 10, "3 - <E>xam: physical exam due or missing", "3E", kPhysicalExamItem),
              SectionEntry(state, 11, "4 - <N>o emergency contact", "4N", kEmergencyContactItem),
              SectionEntry(state, 12, "5 - <R>estrictions on physical activity", "5R", kRestrictionsItem),
              SectionEntry(state, 13, "6 - <C>omments: latest dates, players without any", "6C", kCommentsItem),
              {14, "7 - Return to the Player <D>ata module", "7D", MenuAction::HandOver, {}, "ClubdexM"},
              {15, "8 - Chain to the <M>anager's comments module", "8M", MenuAction::HandOver, {}, "ClubdexC"},
              {16, "9 - <Q>uit to operating system", "9Q", MenuAction::Farewell, {}, {}},
          },
      .wrongKeyMessage = "Press 1 - 9  or <LETTER> of selection",
      .versionLine = "Clubdex team statistics version " CLUBDEX_SHORT_VERSION,
      .helpLines = kMenuKeys,
  };
}

}  // namespace clubdex
