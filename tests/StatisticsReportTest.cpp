/*
 * Tests ReportStatistics, which reads the roster and comments files in a folder, writes a
 * plain-text report to one stream and any refusal to another, and returns an exit status. Each
 * test makes a temporary folder, either filled by the shared WriteTeam fixture or left empty, and
 * runs the report through ReportOn with a fixed today. It then checks the status and both captured
 * streams. It also checks that the folder's files are left exactly as they were.
 */
#include "StatisticsReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "RosterProgram.h"
#include "StatisticsFixture.h"

namespace clubdex {
namespace {

using testing::TempDir;
using testing::WriteTeam;

// The physical-exam cut-off is one year before this date, 12/12/25 in the expected text, so
// BAKER's 11/30/25 counts as due while ADAMS's 02/20/26 does not.
constexpr CalendarDate kToday{2026, 12, 12};

struct Report {
  int status;
  std::string out;
  std::string err;
};

// Both streams are captured whole, so each test can compare the complete text rather than
// searching within it.
Report ReportOn(const std::filesystem::path& folder) {
  std::ostringstream out, err;
  const int status = ReportStatistics(folder, kToday, out, err);
  return {status, out.str(), err.str()};
}

TEST(StatisticsReport, WritesEverySectionAsText) {
  TempDir dir;
  WriteTeam(dir.Path());
  const std::string roster = testing::ReadFileBytes(dir / "ClubdexM.Dat");
  const std::string comments = testing::ReadFileBytes(dir / "ClubdexC.Dat");
  const Report report = ReportOn(dir.Path());
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.err, "");
  // Names stored as CP437 come out as UTF-8: byte 9A becomes C3 9C. Positions are split into
  // upper-cased words, so "Pitcher, 1st base" counts under 1ST, BASE and PITCHER, and groups and
  // names are listed in sorted order. ZANE, ZED has a comment record but no roster entry.
  EXPECT_EQ(report.out,
            "Players by age\n"
            "Players: 4\n"
            "Age 11: 2 players\n"
            "  ADAMS, AL\n"
            "  M\xC3\x9CLLER, MO\n"
            "Age 12: 1 player\n"
            "  BAKER, BO\n"
            "Age unreadable: 1 player\n"
            "  COLE, CY                   tall\n"
            "\n"
            "Positions\n"
            "1ST: 1 player\n"
            "  ADAMS, AL\n"
            "BASE: 1 player\n"
            "  ADAMS, AL\n"
            "CATCHER: 1 player\n"
            "  BAKER, BO\n"
            "OUTFIELD: 1 player\n"
            "  COLE, CY\n"
            "PITCHER: 2 players\n"
            "  ADAMS, AL\n"
            "  M\xC3\x9CLLER, MO\n"
            "\n"
            "Physical exam due or missing\n"
            "Passed before 12/12/25: 1 player\n"
            "  BAKER, BO                  11/30/25\n"
            "No date: 1 player\n"
            "  COLE, CY\n"
            "\n"
            "No emergency contact\n"
            "No emergency name or phone: 1 player\n"
            "  COLE, CY\n"
            "\n"
            "Restrictions on physical activity\n"
            "With a restriction: 1 player\n"
            "  BAKER, BO                  Asthma - inhaler\n"
            "\n"
            "Comments\n"
            "No comment record: 3 players\n"
            "  BAKER, BO\n"
            "  COLE, CY\n"
            "  M\xC3\x9CLLER, MO\n"
            "Latest comments: 1 player\n"
            "  ADAMS, AL                  12/06/26\n"
            "Comment records of no player on the roster: 1 record\n"
            "  ZANE, ZED                  10/01/26\n"
            "\n");
  // The report only reads: both data files must be byte for byte as WriteTeam left them.
  EXPECT_EQ(testing::ReadFileBytes(dir / "ClubdexM.Dat"), roster);
  EXPECT_EQ(testing::ReadFileBytes(dir / "ClubdexC.Dat"), comments);
}

// A folder without the programs' files has a team of none, and is left as
// it was.
TEST(StatisticsReport, MakesNoFileWhereThereIsNone) {
  TempDir dir;
  const Report report = ReportOn(dir.Path());
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out,
            "Players by age\nPlayers: 0\n\nPositions\n\nPhysical exam due or missing\n\nNo emergency contact\n\n"
            "Restrictions on physical activity\n\nComments\n\n");
  // Reading a file that is not there must not create it, so the folder stays empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(StatisticsReport, RefusesFilesItMayNotRead) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>(const std::filesystem::path&)> prepare;
    const char* err;
  };
  // Each prepare runs after WriteTeam and may return an object that has to stay alive while the
  // report runs.
  const Case cases[] = {
      {"the roster held by a program that writes it",
       [](const std::filesystem::path& folder) -> std::shared_ptr<void> {
         auto held = std::make_shared<KeyedRecordFile>(folder, RosterFileParams());
         // The lock belongs to the KeyedRecordFile inside the returned pointer, so it lasts until
         // `kept` is destroyed at the end of that loop pass.
         EXPECT_TRUE(held->Lock());
         return held;
       },
       "ClubdexM.Dat is in use by another program\n"},
      {"the comments a folder",
       [](const std::filesystem::path& folder) -> std::shared_ptr<void> {
         std::filesystem::remove(folder / "ClubdexC.Dat");
         std::filesystem::create_directory(folder / "ClubdexC.Dat");
         return nullptr;
       },
       "ClubdexC.Dat is not a regular file and cannot be used: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so the lock or directory made by one case cannot affect the
    // next.
    TempDir dir;
    WriteTeam(dir.Path());
    std::shared_ptr<void> kept = c.prepare(dir.Path());
    const Report report = ReportOn(dir.Path());
    EXPECT_EQ(report.status, 1);
    // A refusal writes nothing to the report stream, only the single error line.
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(report.err, c.err);
  }
}

}  // namespace
}  // namespace clubdex
