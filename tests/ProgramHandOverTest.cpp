#include "ProgramHandOver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace clubdex {
namespace {

using Paths = std::vector<std::filesystem::path>;
using testing::TempDir;

void InstallStub(const std::filesystem::path& path) {
  testing::WriteFileBytes(path, "#!/bin/sh\n");
  ::chmod(path.c_str(), 0755);
}

TEST(ProgramHandOverTest, SearchIsTheOwnFolderThenTheAbsoluteFoldersOfPath) {
  struct Case {
    const char* what;
    std::optional<std::filesystem::path> own;
    const char* path;
    Paths expected;
  };
  const Case cases[] = {
      {"no PATH", "/opt/clubdex/bin", nullptr, {"/opt/clubdex/bin"}},
      {"empty PATH", "/opt/clubdex/bin", "", {"/opt/clubdex/bin"}},
      {"absolute entries in order", "/opt/clubdex/bin", "/usr/local/bin:/usr/bin",
       {"/opt/clubdex/bin", "/usr/local/bin", "/usr/bin"}},
      // An empty entry, wherever it stands, and a relative one mean the
      // working folder to a shell.
      {"empty and relative entries", "/opt/clubdex/bin", ":/usr/bin::.:bin:./tools:../x:/bin:",
       {"/opt/clubdex/bin", "/usr/bin", "/bin"}},
      {"own folder unknown", std::nullopt, ".:/usr/bin", {"/usr/bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramSearchDirectories(c.own, c.path), c.expected);
  }
}

TEST(ProgramHandOverTest, FirstFolderHoldingTheProgramWins) {
  TempDir own, onPath;
  InstallStub(own / "ClubdexC");
  InstallStub(onPath / "ClubdexC");
  InstallStub(onPath / "ClubdexD");
  SuitePrograms programs({own.Path(), onPath.Path()});
  EXPECT_EQ(programs.Find("ClubdexC"), own / "ClubdexC");
  EXPECT_EQ(programs.Find("ClubdexD"), onPath / "ClubdexD");
  EXPECT_EQ(programs.Find("ClubdexS"), std::nullopt);
}

// A relative folder is read against the working folder, the data folder: a
// program there is not the suite's, even when the folder is given.
TEST(ProgramHandOverTest, ProgramInARelativeFolderIsNotFound) {
  TempDir dir;
  InstallStub(dir / "ClubdexD");
  const std::filesystem::path relative = std::filesystem::relative(dir.Path());
  ASSERT_TRUE(relative.is_relative()) << relative;
  ASSERT_TRUE(std::filesystem::exists(relative / "ClubdexD"));
  EXPECT_EQ(SuitePrograms({relative}).Find("ClubdexD"), std::nullopt);
  EXPECT_EQ(SuitePrograms({relative, dir.Path()}).Find("ClubdexD"), dir / "ClubdexD");
}

}  // namespace
}  // namespace clubdex
