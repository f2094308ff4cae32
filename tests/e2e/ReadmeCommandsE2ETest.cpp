// The README's shell commands, followed as a manager types them. Every
// indented block of the README carries a mark on the line above it:
//
//   <!-- run: SETUP -->       run here, in scratch folders, as SETUP says
//   <!-- not run: REASON -->  what a test cannot do (a printer, root, apt)
//   <!-- output -->           what a program writes, not a command
//
// A block without a mark, or with a SETUP this file does not know, fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"

namespace clubdex::e2e {
namespace {

namespace fs = std::filesystem;

struct Block {
  int line;  // of the README, from 1
  std::string mark;
  std::vector<std::string> lines;  // without their indent
};

constexpr std::string_view kIndent = "    ";

bool IsMark(const std::string& line) { return line.starts_with("<!-- ") && line.ends_with(" -->"); }

std::vector<std::string> ReadmeLines() {
  std::istringstream in(ReadFileBytes(fs::path(CLUBDEX_SOURCE_DIR) / "README.md"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The indented blocks, outside fenced ones; a block goes on over blank lines
// while indented lines follow.
std::vector<Block> ReadmeBlocks() {
  const std::vector<std::string> lines = ReadmeLines();
  std::vector<Block> blocks;
  bool fenced = false;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (lines[at].starts_with("```")) fenced = !fenced;
    const bool opens = !fenced && lines[at].starts_with(kIndent) &&
                       (at == 0 || lines[at - 1].empty() || IsMark(lines[at - 1]));
    if (!opens) continue;
    Block block{static_cast<int>(at) + 1, at > 0 && IsMark(lines[at - 1]) ? lines[at - 1] : "", {}};
    for (; at < lines.size(); ++at) {
      if (lines[at].starts_with(kIndent)) {
        block.lines.push_back(lines[at].substr(kIndent.size()));
      } else if (!lines[at].empty() || at + 1 == lines.size() || !lines[at + 1].starts_with(kIndent)) {
        break;
      }
    }
    --at;  // the line that ended the block is looked at again
    blocks.push_back(block);
  }
  return blocks;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  return script;
}

// A player record and a comment record as the files hold them.
std::string Player(const std::string& name) {
  std::string record = name;
  record.resize(211, ' ');
  return record;
}

std::string CommentRecord(const std::string& name, const std::string& line) {
  std::string record = name;
  record.resize(25, ' ');
  record += "12/06/26 ";
  record += line;
  record.resize(944, ' ');
  return record;
}

// A team folder holding what the README's commands read: the data files, a
// purged player, and the spreadsheets it names.
void WriteTeam(const fs::path& folder, bool withCommentsAndPurge = true) {
  WriteFileBytes(folder / "ClubdexM.Dat", Player("ADAMS") + Player("BAKER"));
  WriteFileBytes(folder / "signups.csv", "PlayerName,HomePhone\r\nDIAZ,555-0101\r\nEVANS,555-0102\r\n");
  WriteFileBytes(folder / "team.txt", "Player Name;Home Phone\r\nM\xFCller;555-0103\r\n");
  WriteFileBytes(folder / "comments.csv", "PlayerName,Date,Line1\r\nFOX,12/13/26,Good arm\r\n");
  if (!withCommentsAndPurge) return;
  WriteFileBytes(folder / "ClubdexC.Dat", CommentRecord("ADAMS", "Two hits"));
  WriteFileBytes(folder / "DELETED.DTA",
                 "\"CARTER\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"*\"\r\n");
}

// Runs a script in a terminal of its own, answering the screen programs it
// starts as a manager leaving at once would: a key at the welcome, Esc at the
// menu, a key at the farewell.
ExitStatus RunScript(const std::string& script, const fs::path& folder,
                     const std::vector<std::pair<std::string, std::string>>& environment) {
  PtySession s(PtyOptions{.program = "/bin/sh", .args = {"-ec", script}, .workDir = folder, .env = environment});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string answered;  // the screen last answered, but for its clock
  while (s.Running() && std::chrono::steady_clock::now() < deadline) {
    s.PumpFor(Millis{50});
    std::string screen = s.Text(2, 19, 44);
    for (int row = 3; row <= s.Rows(); ++row) screen += s.Row(row);
    if (screen == answered) continue;
    if (s.Row(23).find("Press any key to continue...") != std::string::npos ||
        s.Row(12).find("Thank you for using Clubdex") != std::string::npos) {
      s.Send(" ");
      answered = screen;
    } else if (s.Row(6).find("Press <Esc> to quit") != std::string::npos) {
      s.Send(Keys::Esc);
      answered = screen;
    }
  }
  return s.WaitForExit();
}

std::vector<std::pair<std::string, std::string>> WithPrograms(const fs::path& home) {
  return {{"PATH", std::string(CLUBDEX_BIN_DIR) + ":/usr/bin:/bin"}, {"HOME", home.string()}};
}

void InANewHome(const Block& block) {
  TempDir home;
  EXPECT_EQ(RunScript(Joined(block.lines), home.Path(), WithPrograms(home.Path())), ExitStatus::Exited(0));
  EXPECT_TRUE(fs::exists(home / "team-2026" / "ClubdexM.Dat"));
  EXPECT_TRUE(fs::exists(home / "team-2026" / "ClubdexC.Dat"));
}

void EachLineInATeamFolder(const Block& block) {
  for (const std::string& line : block.lines) {
    SCOPED_TRACE(line);
    TempDir team;
    WriteTeam(team.Path());
    EXPECT_EQ(RunScript(line, team.Path(), WithPrograms(team.Path())), ExitStatus::Exited(0));
  }
}

// The programs where make install PREFIX=$HOME/.local puts them, and a PATH
// without that folder, as a shell that is no login shell has it.
void AfterAnInstallInTheHomeFolder(const Block& block) {
  TempDir home;
  const fs::path bin = home / ".local" / "bin";
  fs::create_directories(bin);
  for (const char* program : {"ClubdexM", "ClubdexC"}) {
    fs::copy_file(fs::path(CLUBDEX_BIN_DIR) / program, bin / program);
  }
  const std::vector<std::pair<std::string, std::string>> shell = {{"PATH", "/usr/bin:/bin"},
                                                                  {"HOME", home.Path().string()}};
  // Without the block the shell finds no program: the block is needed.
  EXPECT_EQ(RunScript("ClubdexM --version", home.Path(), shell), ExitStatus::Exited(127));
  EXPECT_EQ(RunScript(Joined(block.lines), home.Path(), shell), ExitStatus::Exited(0));
  EXPECT_NE(ReadFileBytes(home / ".bashrc").find(".local/bin"), std::string::npos);
}

// A FAT file system through FUSE, as a USB stick is, where the machine can
// mount one; a plain folder elsewhere.
class Stick {
 public:
  Stick() {
    fs::create_directory(work_ / "stick");
    const std::string image = (work_ / "stick.img").string();
    const std::string mount = (work_ / "stick").string();
    const std::string make = "command -v fusefat > /dev/null && command -v mkfs.vfat > /dev/null && "
                             "test -e /dev/fuse && truncate -s 8M " + image + " && mkfs.vfat " + image +
                             " > /dev/null && fusefat -o rw+ " + image + " " + mount + " > /dev/null 2>&1";
    fat_ = std::system(make.c_str()) == 0;
  }
  ~Stick() {
    if (fat_) std::system(("fusermount -u " + Path().string()).c_str());
  }
  Stick(const Stick&) = delete;
  Stick& operator=(const Stick&) = delete;

  fs::path Path() const { return work_ / "stick"; }
  bool Fat() const { return fat_; }

 private:
  TempDir work_;
  bool fat_ = false;
};

// The files of the one folder the backup made on the stick.
std::map<std::string, std::string> BackedUp(const fs::path& stick) {
  std::map<std::string, std::string> files;
  for (const auto& folder : fs::directory_iterator(stick)) {
    if (!folder.path().filename().string().starts_with("clubdex-")) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      files[file.path().filename().string()] = ReadFileBytes(file.path());
    }
  }
  return files;
}

std::map<std::string, std::string> DataFilesOf(const fs::path& team) {
  std::map<std::string, std::string> files;
  for (const char* name : {"ClubdexM.Dat", "ClubdexC.Dat", "DELETED.DTA"}) {
    if (fs::exists(team / name)) files[name] = ReadFileBytes(team / name);
  }
  return files;
}

// Onto a stick, from a team with every file and from one before its first
// purge and its first comment.
void BackupToAStick(const Block& block) {
  for (bool everyFile : {true, false}) {
    SCOPED_TRACE(everyFile ? "every file" : "no DELETED.DTA, no ClubdexC.Dat");
    Stick stick;
    SCOPED_TRACE(stick.Fat() ? "on a FAT stick" : "on a plain folder: no FAT through FUSE here");
    TempDir team;
    WriteTeam(team.Path(), everyFile);
    std::string script = Joined(block.lines);
    for (std::size_t at; (at = script.find("/media/usb")) != std::string::npos;) {
      script.replace(at, 10, stick.Path().string());
    }
    EXPECT_EQ(RunScript(script, team.Path(), WithPrograms(team.Path())), ExitStatus::Exited(0));
    EXPECT_EQ(BackedUp(stick.Path()), DataFilesOf(team.Path()));
  }
}

// The lines in one team folder, in order, with a folder for the stick and
// the day's date where the README shows an example's.
void OneAfterAnotherInATeamFolder(const Block& block) {
  TempDir team, stick;
  WriteTeam(team.Path());
  const std::string before = ReadFileBytes(team / "ClubdexM.Dat");
  const std::time_t now = std::time(nullptr);
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  std::string script = Joined(block.lines);
  for (const auto& [example, here] : {std::pair<std::string, std::string>{"/media/usb", stick.Path().string()},
                                      {"2026-12-13", today}}) {
    for (std::size_t at = 0; (at = script.find(example, at)) != std::string::npos; at += here.size()) {
      script.replace(at, example.size(), here);
    }
  }
  EXPECT_EQ(RunScript(script, team.Path(), WithPrograms(team.Path())), ExitStatus::Exited(0));
  EXPECT_TRUE(fs::exists(team / "team.vcf"));
  EXPECT_EQ(ReadFileBytes(team / "ClubdexM.Dat"), before);
}

const std::map<std::string, std::function<void(const Block&)>>& Setups() {
  static const std::map<std::string, std::function<void(const Block&)>> setups = {
      {"<!-- run: in a new home -->", InANewHome},
      {"<!-- run: each line in a team folder -->", EachLineInATeamFolder},
      {"<!-- run: after an install in the home folder -->", AfterAnInstallInTheHomeFolder},
      {"<!-- run: backup to a stick -->", BackupToAStick},
      {"<!-- run: one after another in a team folder, the stick a folder -->", OneAfterAnotherInATeamFolder},
  };
  return setups;
}

TEST(ReadmeCommandsE2E, EveryBlockIsMarkedAndEverySetupIsUsed) {
  std::map<std::string, int> used;
  for (const Block& block : ReadmeBlocks()) {
    SCOPED_TRACE("README.md:" + std::to_string(block.line) + ": " + block.lines.front());
    const bool known = Setups().contains(block.mark) || block.mark == "<!-- output -->" ||
                       (block.mark.starts_with("<!-- not run: ") && block.mark.size() > 18);
    EXPECT_TRUE(known) << "marked '" << block.mark << "'";
    ++used[block.mark];
  }
  for (const auto& [mark, run] : Setups()) EXPECT_GT(used[mark], 0) << mark;
}

TEST(ReadmeCommandsE2E, EveryCommandThatCanRunHereRunsAsTheReadmeSays) {
  for (const Block& block : ReadmeBlocks()) {
    auto setup = Setups().find(block.mark);
    if (setup == Setups().end()) continue;
    SCOPED_TRACE("README.md:" + std::to_string(block.line) + " " + block.mark);
    setup->second(block);
  }
}

}  // namespace
}  // namespace clubdex::e2e
