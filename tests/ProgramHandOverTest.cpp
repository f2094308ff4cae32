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

// A PATH folder that leads to the working folder, the data folder, or that
// others may write is passed over, whatever name it goes by; the running
// program's own folder is searched as it is.
TEST(ProgramHandOverTest, PathFoldersOthersCouldPlantAProgramInAreLeftOut) {
  TempDir root;
  const std::filesystem::path working = root / "data";
  std::filesystem::create_directory(working);
  std::filesystem::create_directory_symlink(working, root / "data-link");
  testing::WriteFileBytes(root / "file", "");
  struct Case {
    const char* what;
    std::filesystem::path entry;
    mode_t mode;  // the folder's, when the case makes one
    bool kept;
  };
  const Case cases[] = {
      {"only the owner writes", root / "own", 0755, true},
      {"sticky, as /tmp", root / "sticky", 01777, true},
      {"group writes", root / "group", 0775, false},
      {"others write", root / "others", 0757, false},
      {"group and others write, no sticky bit", root / "shared", 0777, false},
      {"the working folder", working, 0, false},
      {"the working folder with a dot", working / ".", 0, false},
      {"the working folder by a link", root / "data-link", 0, false},
      {"the working folder's parent, by a name with ..", root / "own" / "..", 0, true},
      {"missing", root / "missing", 0, false},
      {"a file", root / "file", 0, false},
  };
  for (const Case& c : cases) {
    if (c.mode != 0) {
      std::filesystem::create_directory(c.entry);
      ASSERT_EQ(::chmod(c.entry.c_str(), c.mode), 0);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramSearchDirectories(std::nullopt, c.entry.c_str(), working), c.kept ? Paths{c.entry} : Paths{});
  }
  // The own folder is where the running program itself was started from.
  ASSERT_EQ(::chmod(working.c_str(), 0777), 0);
  const std::string path = working.string() + ":" + (root / "own").string();
  EXPECT_EQ(ProgramSearchDirectories(working, path.c_str(), working), (Paths{working, root / "own"}));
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
