/*
 * Checks the six sections TeamStatistics builds from a team's player records and comment entries
 * for a given day. Each section is a heading and lines: a group line gives its count as player or
 * players, and under it come the players' names, indented by two blanks. Where a field explains
 * the grouping, its raw text follows the name from column 30.
 */
#include "TeamStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatisticsFixture.h"

namespace clubdex {
namespace {

using testing::PlayerOf;
using Lines = std::vector<std::string>;

constexpr CalendarDate kToday{2026, 12, 12};

// Wraps the records in TeamRecords and fixes today at 12 December 2026, unless a case gives its
// own day.
std::vector<StatisticsSection> StatisticsOf(std::vector<PlayerBuffer> players,
                                            std::vector<CommentEntry> comments = {},
                                            const CalendarDate& today = kToday) {
  return TeamStatistics(TeamRecords{std::move(players), std::move(comments)}, today);
}

TEST(TeamStatistics, EverySectionHasItsHeading) {
  const std::vector<StatisticsSection> sections = StatisticsOf({});
  std::vector<std::string> headings;
  for (const StatisticsSection& section : sections) headings.push_back(section.heading);
  EXPECT_EQ(headings, (Lines{"Players by age", "Positions", "Physical exam due or missing", "No emergency contact",
                             "Restrictions on physical activity", "Comments"}));
  // An empty team still reports a count of 0 in the ages section, while every other section has no
  // lines.
  EXPECT_EQ(sections[kAgesItem].lines, Lines{"Players: 0"});
  for (int item = kPositionsItem; item < kStatisticsItemCount; ++item) {
    EXPECT_EQ(sections[item].lines, Lines{}) << sections[item].heading;
  }
}

// Only a number at the start counts, after any leading blanks: 12 from the height-and-weight text
// and 9 from 9yrs. Words, an empty field, 120 and 0 all fall into unreadable.
TEST(TeamStatistics, GroupsPlayersByTheLeadingNumberOfTheirAge) {
  const std::vector<PlayerBuffer> players = {
      PlayerOf({{kPlayerName, "ADAMS, AL"}, {kPlayerAgeHgtWgt, "12  5 ft 1  92 lb"}}),
      PlayerOf({{kPlayerName, "BAKER, BO"}, {kPlayerAgeHgtWgt, "eleven"}}),
      PlayerOf({{kPlayerName, "COLE, CY"}, {kPlayerAgeHgtWgt, " 9yrs"}}),
      PlayerOf({{kPlayerName, "DIAZ, DEE"}}),
      PlayerOf({{kPlayerName, "EVANS, ED"}, {kPlayerAgeHgtWgt, "12"}}),
      PlayerOf({{kPlayerName, "FOX, FAY"}, {kPlayerAgeHgtWgt, "120 lb"}}),
      PlayerOf({{kPlayerName, "GRAY, GUS"}, {kPlayerAgeHgtWgt, "0"}}),
  };
  // Groups go up by age with unreadable last, and the raw field is shown only when there is one.
  EXPECT_EQ(StatisticsOf(players)[kAgesItem].lines,
            (Lines{"Players: 7",
                   "Age 9: 1 player",
                   "  COLE, CY",
                   "Age 12: 2 players",
                   "  ADAMS, AL",
                   "  EVANS, ED",
                   "Age unreadable: 4 players",
                   "  BAKER, BO                  eleven",
                   "  DIAZ, DEE",
                   "  FOX, FAY                   120 lb",
                   "  GRAY, GUS                  0"}));
}

// Positions split at commas, slashes and blanks and are upper-cased, so 1st base makes two groups
// and c/C gives BAKER only one C. Groups sort by their text, and a field of separators alone means
// no position.
TEST(TeamStatistics, ListsThePlayersOfEachPositionNamed) {
  const std::vector<PlayerBuffer> players = {
      PlayerOf({{kPlayerName, "ADAMS, AL"}, {kPositionsCanPlay, "Pitcher, 1st base"}}),
      PlayerOf({{kPlayerName, "BAKER, BO"}, {kPositionsCanPlay, "c/C, Pitcher"}}),
      PlayerOf({{kPlayerName, "COLE, CY"}, {kPositionsCanPlay, " , /"}}),
  };
  EXPECT_EQ(StatisticsOf(players)[kPositionsItem].lines, (Lines{"1ST: 1 player",
                                                               "  ADAMS, AL",
                                                               "BASE: 1 player",
                                                               "  ADAMS, AL",
                                                               "C: 1 player",
                                                               "  BAKER, BO",
                                                               "PITCHER: 2 players",
                                                               "  ADAMS, AL",
                                                               "  BAKER, BO",
                                                               "No position named: 1 player",
                                                               "  COLE, CY"}));
}

// An exam is due when it was passed before the same day a year back: on 12/12/26 the cutoff is
// 12/12/25, which itself still counts as current. 3/1/2019 is readable, 02/30/26 is not, and a
// future date is fine.
TEST(TeamStatistics, NamesPhysicalExamsDueMissingOrUnreadable) {
  struct Case {
    CalendarDate today;
    std::vector<PlayerBuffer> players;
    Lines lines;
  };
  const Case cases[] = {
      {kToday,
       {PlayerOf({{kPlayerName, "ADAMS, AL"}, {kPassedPhysicalDate, "12/12/25"}}),
        PlayerOf({{kPlayerName, "BAKER, BO"}, {kPassedPhysicalDate, "12/11/25"}}),
        PlayerOf({{kPlayerName, "COLE, CY"}}),
        PlayerOf({{kPlayerName, "DIAZ, DEE"}, {kPassedPhysicalDate, "soon"}}),
        PlayerOf({{kPlayerName, "EVANS, ED"}, {kPassedPhysicalDate, "02/30/26"}}),
        PlayerOf({{kPlayerName, "FOX, FAY"}, {kPassedPhysicalDate, "3/1/2019"}}),
        PlayerOf({{kPlayerName, "GRAY, GUS"}, {kPassedPhysicalDate, "01/05/27"}})},
       {"Passed before 12/12/25: 2 players", "  BAKER, BO                  12/11/25", "  FOX, FAY                   3/1/2019",
        "No date: 1 player", "  COLE, CY", "Date unreadable: 2 players", "  DIAZ, DEE                  soon",
        "  EVANS, ED                  02/30/26"}},
      {{2028, 2, 29},
       {PlayerOf({{kPlayerName, "ADAMS, AL"}, {kPassedPhysicalDate, "02/28/27"}}),
        PlayerOf({{kPlayerName, "BAKER, BO"}, {kPassedPhysicalDate, "02/27/27"}})},
       {"Passed before 02/28/27: 1 player", "  BAKER, BO                  02/27/27"}},
  };
  // From 29 February 2028, the year back has no 29 February, so the cutoff falls on 02/28/27 and
  // only the day before it is due.
  for (const Case& c : cases) {
    SCOPED_TRACE(ShortForm(c.today));
    EXPECT_EQ(StatisticsOf(c.players, {}, c.today)[kPhysicalExamItem].lines, c.lines);
  }
}

// A name of blanks only counts as missing; groups come in the order both, name, phone, each
// showing the field that is present.
TEST(TeamStatistics, NamesPlayersWithoutAnEmergencyNameOrPhone) {
  const std::vector<PlayerBuffer> players = {
      PlayerOf({{kPlayerName, "ADAMS, AL"}, {kEmergencyName, "Ann Adams"}, {kEmergencyPhone, "555-0100"}}),
      PlayerOf({{kPlayerName, "BAKER, BO"}, {kEmergencyPhone, "555-0111"}}),
      PlayerOf({{kPlayerName, "COLE, CY"}, {kEmergencyName, "Cal Cole"}}),
      PlayerOf({{kPlayerName, "DIAZ, DEE"}, {kEmergencyName, "   "}}),
  };
  EXPECT_EQ(StatisticsOf(players)[kEmergencyContactItem].lines,
            (Lines{"No emergency name or phone: 1 player", "  DIAZ, DEE", "No emergency name: 1 player",
                   "  BAKER, BO                  555-0111", "No emergency phone: 1 player",
                   "  COLE, CY                   Cal Cole"}));
}

// None, an empty field and n/a with its blanks and dot all mean no restriction, while text that
// merely starts with No is still listed.
TEST(TeamStatistics, ListsEachRestrictionButThoseThatSayThereIsNone) {
  const std::vector<PlayerBuffer> players = {
      PlayerOf({{kPlayerName, "ADAMS, AL"}, {kPhysicalRestrictions, "None"}}),
      PlayerOf({{kPlayerName, "BAKER, BO"}, {kPhysicalRestrictions, "Asthma - inhaler"}}),
      PlayerOf({{kPlayerName, "COLE, CY"}}),
      PlayerOf({{kPlayerName, "DIAZ, DEE"}, {kPhysicalRestrictions, " n/a."}}),
      PlayerOf({{kPlayerName, "EVANS, ED"}, {kPhysicalRestrictions, "No contact until 01/10"}}),
  };
  EXPECT_EQ(StatisticsOf(players)[kRestrictionsItem].lines,
            (Lines{"With a restriction: 2 players", "  BAKER, BO                  Asthma - inhaler",
                   "  EVANS, ED                  No contact until 01/10"}));
}

// Pads the name to 25 and the date to 9 characters, the widths a stored comment record gives them.
CommentEntry CommentOf(std::string name, std::string date) {
  name.resize(25, ' ');
  date.resize(9, ' ');
  return {name, date};
}

// Of ADAMS's three records the latest readable date, 1/5/2027, is shown and the unreadable one is
// passed over. COLE has only an unreadable date, and ZANE is on no roster line.
TEST(TeamStatistics, GivesEachPlayersLatestCommentsAndThoseWithout) {
  const std::vector<PlayerBuffer> players = {
      PlayerOf({{kPlayerName, "ADAMS, AL"}}),
      PlayerOf({{kPlayerName, "BAKER, BO"}}),
      PlayerOf({{kPlayerName, "COLE, CY"}}),
      PlayerOf({{kPlayerName, "M\x81LLER, MO"}}),
  };
  // Two records of one name, from a file written elsewhere: the later date
  // counts, whichever comes first.
  const std::vector<CommentEntry> comments = {
      CommentOf("ADAMS, AL", "12/13/26"), CommentOf("ADAMS, AL", "1/5/2027"), CommentOf("ADAMS, AL", "later"),
      CommentOf("COLE, CY", "someday"),   CommentOf("M\x9ALLER, MO", "11/02/26"), CommentOf("ZANE, ZED", "10/01/26"),
  };
  // The comment name that differs from the roster name in one byte still matches that player, and
  // the line shows the roster's spelling.
  EXPECT_EQ(StatisticsOf(players, comments)[kCommentsItem].lines,
            (Lines{"No comment record: 1 player", "  BAKER, BO", "Latest comments: 2 players",
                   "  ADAMS, AL                  1/5/2027", "  M\x81LLER, MO                 11/02/26",
                   "Comment date unreadable: 1 player", "  COLE, CY                   someday",
                   "Comment records of no player on the roster: 1 record", "  ZANE, ZED                  10/01/26"}));
}

}  // namespace
}  // namespace clubdex
