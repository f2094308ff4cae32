// The command-line exchange of the built programs, run as a person runs them
// from a shell or a script: no terminal, the exit status and the two output
// streams are all there is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"

namespace clubdex::e2e {
namespace {

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

// Runs program with arguments in directory, without a controlling terminal,
// standard input from /dev/null.
Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& directory) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
  pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Finished run;
  // Small outputs: the pipes hold them while the other is read.
  run.out = ReadAll(out[0]);
  run.err = ReadAll(err[0]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string Record(const std::string& text, std::size_t length) {
  std::string record = text;
  record.resize(length, ' ');
  return record;
}

TEST(ExchangeE2E, RosterRoundTripThroughStandardOutputWithoutATerminal) {
  TempDir from, to;
  // Code 130 is é; the comma needs quotes; the second player is marked.
  WriteFileBytes(from.Path() / "ClubdexM.Dat", Record("ADAMS", 25) + Record("1 Elm St", 186) +
                                                   Record("REN\x82, PAUL", 210) + "*");
  Finished exported = RunProgram(kClubdexM, {"--export", "-"}, from.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(exported.out.substr(exported.out.find("\r\n") + 2),
            "ADAMS,1 Elm St,,,,,,,,,,\r\n\"RENé, PAUL\",,,,,,,,,,,*\r\n");
  WriteFileBytes(to.Path() / "players.csv", exported.out);
  Finished imported = RunProgram(kClubdexM, {"--import", "players.csv"}, to.Path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 2 players\n");
  EXPECT_EQ(ReadFileBytes(to.Path() / "ClubdexM.Dat"), ReadFileBytes(from.Path() / "ClubdexM.Dat"));
}

TEST(ExchangeE2E, CommentsRoundTripThroughAFile) {
  TempDir from, to;
  const std::string file = Record("ADAMS", 25) + Record("12/01/26", 9) + Record("Good arm, \x82lan", 910);
  WriteFileBytes(from.Path() / "ClubdexC.Dat", file);
  Finished exported = RunProgram(kClubdexC, {"--export", (to.Path() / "comments.csv").string()}, from.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "");
  Finished imported = RunProgram(kClubdexC, {"--import", "comments.csv"}, to.Path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 1 comment records\n");
  EXPECT_EQ(ReadFileBytes(to.Path() / "ClubdexC.Dat"), file);
}

TEST(ExchangeE2E, RefusalsExitWithOneAndWriteNothing) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "bad.csv", "PlayerName,Nickname\r\nJONES,Jo\r\n");
  Finished unknown = RunProgram(kClubdexM, {"--import", "bad.csv"}, dir.Path());
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "bad.csv:1: Nickname: unknown column\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ClubdexM.Dat"));
  Finished missing = RunProgram(kClubdexM, {"--export", "out.csv"}, dir.Path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "ClubdexM.Dat: File not found\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.csv"));
  Finished usage = RunProgram(kClubdexM, {"--import"}, dir.Path());
  EXPECT_EQ(usage.status, 2);
}

TEST(ExchangeE2E, HelpNamesTheModes) {
  TempDir dir;
  Finished roster = RunProgram(kClubdexM, {"--help"}, dir.Path());
  EXPECT_EQ(roster.status, 0);
  for (const char* mode : {"ClubdexM --export FILE", "ClubdexM --import FILE", "ClubdexM --restore FILE"}) {
    EXPECT_NE(roster.out.find(mode), std::string::npos) << mode;
  }
  Finished comments = RunProgram(kClubdexC, {"--help"}, dir.Path());
  EXPECT_NE(comments.out.find("ClubdexC --import FILE"), std::string::npos);
  EXPECT_EQ(comments.out.find("--restore"), std::string::npos);
}

TEST(ExchangeE2E, ImportIsRefusedWhileTheRosterProgramRuns) {
  TempDir dir;
  const std::string file = Record("ADAMS", 211);
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", file);
  WriteFileBytes(dir.Path() / "new.csv", "PlayerName\r\nBAKER\r\n");
  {
    PtySession session(PtyOptions{.program = kClubdexM, .workDir = dir.Path()});
    ASSERT_TRUE(session.WaitForRow(23, "Press any key to continue..."));
    Finished import = RunProgram(kClubdexM, {"--import", "new.csv"}, dir.Path());
    EXPECT_EQ(import.status, 1);
    EXPECT_EQ(import.err, "ClubdexM.Dat is in use by another program\n");
    EXPECT_EQ(import.out, "");
    EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), file);
  }  // the program is ended, and its hold with it
  Finished after = RunProgram(kClubdexM, {"--import", "new.csv"}, dir.Path());
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), file + Record("BAKER", 211));
}

}  // namespace
}  // namespace clubdex::e2e
