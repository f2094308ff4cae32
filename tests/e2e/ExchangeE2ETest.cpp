// The command-line exchange of the built programs, run as a person runs them
// from a shell or a script: no terminal, the exit status and the two output
// streams are all there is.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BuiltPrograms.h"
#include "PtySession.h"

namespace clubdex::e2e {
namespace {

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
  double seconds = 0;  // from start to exit
};

// Input too large to hold, made by a process of its own and written down a
// pipe: a head, a block over and over, a tail. The writer dies of SIGPIPE
// once the program stops reading, as a shell's would.
struct Generated {
  std::string head;
  std::string block;
  std::size_t repeats = 0;
  std::string tail;
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

// How a command is run beyond its arguments.
struct RunOptions {
  std::string input;             // its standard input (else /dev/null)
  std::string outputPath;        // a file for its standard output (else a pipe)
  std::string descriptor3;       // a file it finds open, for reading and writing, as descriptor 3
  const Generated* generated = nullptr;  // its standard input instead of input
  bool asOtherUser = false;      // as nobody, when the tests run as root
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

// A line of standard error as a program writes it: after the program's name.
std::string Said(const std::string& program, const std::string& line) {
  return std::filesystem::path(program).filename().string() + ": " + line;
}

RunOptions AsOtherUser() {
  RunOptions options;
  options.asOtherUser = true;
  return options;
}

RunOptions WithDescriptor3(const std::filesystem::path& file) {
  RunOptions options;
  options.descriptor3 = file.string();
  return options;
}

RunOptions WithOutput(const std::filesystem::path& file) {
  RunOptions options;
  options.outputPath = file.string();
  return options;
}

constexpr uid_t kNobody = 65534;

// Permission checks mean nothing to root: such a test runs the program as
// nobody, in folders nobody may enter.
void LetOtherUserIn(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return;
  std::filesystem::permissions(folder, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
}

void GiveToOtherUser(const std::filesystem::path& path) {
  if (::geteuid() == 0 && ::lchown(path.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("lchown");
}

// The program as the other user can start it. The build tree may lie in a
// folder only its owner may enter (a clone under mktemp -d, root's home),
// where nobody would get "Permission denied" and exit 127: a copy goes to a
// fresh folder under /tmp, which everyone may enter. whyNot says why the
// other user cannot run even that (/tmp mounted noexec), for a skip.
class ProgramForOtherUser {
 public:
  explicit ProgramForOtherUser(const std::string& program) : program_(program) {
    if (::geteuid() != 0) return;
    std::string pattern = "/tmp/clubdex-program-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    std::filesystem::permissions(folder_, std::filesystem::perms(0755));
    program_ = (folder_ / std::filesystem::path(program).filename()).string();
    std::filesystem::copy_file(program, program_);
    std::filesystem::permissions(program_, std::filesystem::perms(0755));
    pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
      ::execl(program_.c_str(), program_.c_str(), "--version", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      whyNot_ = "nobody cannot run " + program_ + " (--version: " +
                (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                   : "signal " + std::to_string(WTERMSIG(status))) +
                ")";
    }
  }
  ~ProgramForOtherUser() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  ProgramForOtherUser(const ProgramForOtherUser&) = delete;
  ProgramForOtherUser& operator=(const ProgramForOtherUser&) = delete;

  const std::string& Path() const { return program_; }
  const std::string& WhyNot() const { return whyNot_; }

 private:
  std::filesystem::path folder_;
  std::string program_;
  std::string whyNot_;
};

// Runs program with arguments in directory, without a controlling terminal.
Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& directory, const RunOptions& options = {}) {
  int out[2], err[2], in[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::dup2(in[0], 0);
    ::close(in[1]);
    int output = options.outputPath.empty() ? out[1] : ::open(options.outputPath.c_str(), O_WRONLY);
    ::dup2(output, 1);
    ::dup2(err[1], 2);
    if (!options.descriptor3.empty()) {
      int fd = ::open(options.descriptor3.c_str(), O_RDWR);
      if (fd < 0 || ::dup2(fd, 3) != 3) ::_exit(124);
    }
    rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (options.asOtherUser && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(125);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ::close(in[0]);
  pid_t writer = -1;
  if (options.generated != nullptr) {
    writer = ::fork();
    if (writer == 0) {
      auto put = [&](std::string_view bytes) {
        for (ssize_t put = 0; !bytes.empty(); bytes.remove_prefix(static_cast<std::size_t>(put))) {
          if ((put = ::write(in[1], bytes.data(), bytes.size())) <= 0) ::_exit(0);
        }
      };
      put(options.generated->head);
      for (std::size_t i = 0; i < options.generated->repeats; ++i) put(options.generated->block);
      put(options.generated->tail);
      ::_exit(0);
    }
  }
  // Small inputs: the pipe holds them while the program starts.
  if (!options.input.empty() && ::write(in[1], options.input.data(), options.input.size()) < 0) {
    throw std::runtime_error("write");
  }
  ::close(in[1]);
  Finished run;
  // Both at once: a command that says much on one would fill its pipe while
  // the other is read.
  std::thread errors([&] { run.err = ReadAll(err[0]); });
  run.out = ReadAll(out[0]);
  errors.join();
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (writer > 0) ::waitpid(writer, nullptr, 0);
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
  // Code 144 is É; the comma needs quotes; the second player is marked.
  WriteFileBytes(from.Path() / "ClubdexM.Dat", Record("ADAMS", 25) + Record("1 Elm St", 186) +
                                                   Record("REN\x90, PAUL", 210) + "*");
  Finished exported = RunProgram(kClubdexM, {"--export", "-"}, from.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(exported.out.substr(exported.out.find("\r\n") + 2),
            "ADAMS,1 Elm St,,,,,,,,,,\r\n\"RENÉ, PAUL\",,,,,,,,,,,*\r\n");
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
  EXPECT_EQ(imported.out, "Imported 1 comment record\n");
  EXPECT_EQ(ReadFileBytes(to.Path() / "ClubdexC.Dat"), file);
}

TEST(ExchangeE2E, RefusalsExitWithOneAndWriteNothing) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "bad.csv", "PlayerName,Nickname\r\nJONES,Jo\r\n");
  Finished unknown = RunProgram(kClubdexM, {"--import", "bad.csv"}, dir.Path());
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n') + 1),
            "ClubdexM: bad.csv:1: Nickname: unknown column; add --skip-unknown-columns to leave it out\n");
  EXPECT_EQ(unknown.err.find("\nClubdexM: bad.csv:1: accepted columns: PlayerName (Player Name), "),
            unknown.err.find('\n'));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ClubdexM.Dat"));
  Finished usage = RunProgram(kClubdexM, {"--import"}, dir.Path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "ClubdexM: option '--import' needs a file; type ClubdexM --import FILE\n");
  Finished bogus = RunProgram(kClubdexC, {"--bogus"}, dir.Path());
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.err, "ClubdexC: unknown option '--bogus'; see ClubdexC --help\n");
}

// Whatever a program says on standard error, and whoever in it says it,
// every line begins with the program's name: a script's log tells which
// command said what.
TEST(ExchangeE2E, EveryStandardErrorLineBeginsWithTheProgramsName) {
  struct Case {
    const char* what;
    const std::string& program;
    std::vector<std::string> arguments;
    int status;
    std::string firstLine;  // after the program's name
    std::size_t lines;
  };
  const Case cases[] = {
      {"an unknown option", kClubdexM, {"--bogus"}, 2, "unknown option '--bogus'; see ClubdexM --help", 1},
      {"a mode without its file", kClubdexC, {"--export"}, 2,
       "option '--export' needs a file; type ClubdexC --export FILE", 1},
      {"a mode the program has not", kClubdexC, {"--restore", "DELETED.DTA"}, 2,
       "unknown option '--restore'; see ClubdexC --help", 1},
      {"no terminal for the screens", kClubdexM, {}, 1, "standard input and output must be a terminal", 1},
      {"a source that cannot be read", kClubdexM, {"--restore", "missing.dta"}, 1,
       "missing.dta: No such file or directory", 1},
      {"an import's problems", kClubdexM, {"--import", "bad.csv"}, 1,
       "bad.csv:1: Nickname: unknown column; add --skip-unknown-columns to leave it out", 2},
      {"an import's notes", kClubdexC, {"--import", "notes.csv", "--transliterate"}, 0,
       "notes.csv:2: Line1: Dvo\xC5\x99" "ak stored as Dvorak", 1},
      {"an unknown encoding", kClubdexM, {"--import", "bad.csv", "--encoding", "KLINGON-8"}, 2,
       "unknown encoding 'KLINGON-8'", 1},
      {"a separator of two characters", kClubdexC, {"--import", "notes.csv", "--separator", ";;"}, 2,
       "--separator takes one character or tab, not ';;'", 1},
      {"an export over a kept file", kClubdexC, {"--export", "ClubdexC.Dat"}, 1,
       "ClubdexC.Dat: is ClubdexC.Dat, a file Clubdex keeps; export to another file", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.Path() / "bad.csv", "PlayerName,Nickname\r\nJONES,Jo\r\n");
    WriteFileBytes(dir.Path() / "notes.csv", "PlayerName,Line1\r\nDVORAK,Dvo\xC5\x99" "ak\r\n");
    Finished run = RunProgram(c.program, c.arguments, dir.Path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), Said(c.program, c.firstLine));
    std::size_t lines = 0;
    for (std::size_t start = 0; start < run.err.size(); start = run.err.find('\n', start) + 1, ++lines) {
      EXPECT_EQ(run.err.compare(start, Said(c.program, "").size(), Said(c.program, "")), 0)
          << run.err.substr(start, run.err.find('\n', start) - start);
    }
    EXPECT_EQ(lines, c.lines) << run.err;
  }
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

// Options follow the mode in any order; a wrong one is a usage error.
TEST(ExchangeE2E, ImportOptionsInAnyOrder) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "team.csv", "Player Name;Email\r\nM\xFC" "ller;a@b\r\nS\xE9verine;c@d\r\n");
  Finished imported = RunProgram(kClubdexM,
                                 {"--import", "--skip-unknown-columns", "team.csv", "--encoding", "WINDOWS-1252",
                                  "--separator", ";"},
                                 dir.Path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "ClubdexM: team.csv:1: Email: columns left out\n");
  EXPECT_EQ(imported.out, "Imported 2 players\n");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), Record("M\x9ALLER", 211) + Record("S\x90VERINE", 211));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* err;  // its start
  };
  const Case cases[] = {
      {{"--import", "team.csv", "--encoding", "KLINGON-8"}, 2, "ClubdexM: unknown encoding 'KLINGON-8'\n"},
      {{"--import", "team.csv", "--separator", "ab"}, 2,
       "ClubdexM: --separator takes one character or tab, not 'ab'\n"},
      {{"--import", "team.csv", "--encoding"}, 2,
       "ClubdexM: option '--encoding' needs a value; see ClubdexM --help\n"},
      {{"--import", "team.csv", "--transliterate", "other.csv"}, 2,
       "ClubdexM: unexpected argument 'other.csv' after '--import'; see ClubdexM --help\n"},
      {{"--export", "out.csv", "--transliterate"}, 2,
       "ClubdexM: unknown option '--transliterate' for '--export'; see ClubdexM --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    Finished run = RunProgram(kClubdexM, c.arguments, dir.Path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
  Finished help = RunProgram(kClubdexM, {"--help"}, dir.Path());
  EXPECT_NE(help.out.find("ClubdexM --import FILE [--separator C] [--encoding NAME] [--skip-unknown-columns] "
                          "[--transliterate] [--skip-existing] [--update] [--day-first]\n"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("PlayerAgeHgtWgt"), std::string::npos) << help.out;
}

// A sheet an office program saved, day first, goes in with --day-first and
// comes out for office programs with --bom, which the import takes back
// as it is.
TEST(ExchangeE2E, OfficeProgramsOptions) {
  TempDir from, to;
  WriteFileBytes(from.Path() / "signups.csv",
                 "Player Name;Home Phone;Date Joined Team\r\n\"\xC3\x96" "berg, Ida\";(217) 555-0240;10/3/2026\r\n");
  Finished imported = RunProgram(kClubdexM, {"--import", "signups.csv", "--day-first"}, from.Path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 1 player\n");
  EXPECT_EQ(imported.err,
            "ClubdexM: signups.csv:2: HomePhone: (217) 555-0240 stored as 217-555-0240\n"
            "ClubdexM: signups.csv:2: DateSignedUp: 10/3/2026 stored as 03/10/26\n");
  const std::string file = Record(Record("\x99" "BERG, IDA", 75) + Record("217-555-0240", 89) + "03/10/26", 211);
  EXPECT_EQ(ReadFileBytes(from.Path() / "ClubdexM.Dat"), file);
  for (const std::string& program : {kClubdexM, kClubdexC}) {
    SCOPED_TRACE(program);
    Finished exported = RunProgram(program, {"--export", "-", "--bom"}, from.Path());
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out.substr(0, 14), "\xEF\xBB\xBFPlayerName,");
  }
  Finished exported = RunProgram(kClubdexM, {"--export", (to.Path() / "roster.csv").string(), "--bom"}, from.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  Finished back = RunProgram(kClubdexM, {"--import", "roster.csv"}, to.Path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.err, "");
  EXPECT_EQ(ReadFileBytes(to.Path() / "ClubdexM.Dat"), file);
}

// A new team folder: each program's export is its header line alone, and
// the folder gets no data file from it.
TEST(ExchangeE2E, ExportInANewFolderIsTheHeaderLine) {
  struct Case {
    std::string program;
    std::string header;
  };
  const Case cases[] = {
      {kClubdexM, "PlayerName,StreetAdd,CityStateZip,HomePhone,PlayerAgeHgtWgt,EmergencyName,EmergencyPhone,"
                  "PositionsCanPlay,DateSignedUp,PassedPhysicalDate,PhysicalRestrictions,Marked\r\n"},
      {kClubdexC, "PlayerName,Date,Line1,Line2,Line3,Line4,Line5,Line6,Line7,Line8,Line9,Line10,Line11,Line12,"
                  "Line13\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TempDir dir;
    TempDir exports;
    Finished run = RunProgram(c.program, {"--export", (exports.Path() / "out.csv").string()}, dir.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFileBytes(exports.Path() / "out.csv"), c.header);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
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
    EXPECT_EQ(import.err, "ClubdexM: ClubdexM.Dat is in use by another program\n");
    EXPECT_EQ(import.out, "");
    EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), file);
  }  // the program is ended, and its hold with it
  Finished after = RunProgram(kClubdexM, {"--import", "new.csv"}, dir.Path());
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), file + Record("BAKER", 211));
}

// A folder with both data files, DELETED.DTA and the roster's lock, as a
// season leaves it.
class ExportTargetE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir.Path() / "ClubdexM.Dat", Record("ADAMS", 211) + Record("BAKER", 211));
    WriteFileBytes(dir.Path() / "ClubdexC.Dat", Record("ADAMS", 944));
    WriteFileBytes(dir.Path() / "DELETED.DTA", "\"OLD\",\"*\"\r\n");
    Finished first = RunProgram(kClubdexM, {"--export", "-"}, dir.Path());
    ASSERT_EQ(first.status, 0) << first.err;
    csv = first.out;
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "ClubdexM.Dat.lock"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      before[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
  }
  void ExpectSuiteFilesUnchanged() {
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFileBytes(dir.Path() / name), bytes) << name;
  }

  TempDir dir;
  std::string csv;
  std::map<std::string, std::string> before;
};

TEST_F(ExportTargetE2E, TheSuitesOwnFilesAndFoldersAreRefusedBeforeAnythingIsWritten) {
  std::filesystem::create_directory(dir.Path() / "exports");
  std::filesystem::create_symlink("ClubdexM.Dat", dir.Path() / "roster-link");
  struct Case {
    std::string target;
    std::string reason;
  };
  const std::vector<Case> cases{
      {"ClubdexM.Dat", "is ClubdexM.Dat, a file Clubdex keeps; export to another file"},
      {"./ClubdexC.Dat", "is ClubdexC.Dat, a file Clubdex keeps; export to another file"},
      {"ClubdexM.Dat.lock", "is ClubdexM.Dat.lock, a file Clubdex keeps; export to another file"},
      {"DELETED.DTA", "is DELETED.DTA, a file Clubdex keeps; export to another file"},
      {"CdxFILT.DAT", "is CdxFILT.DAT, a file Clubdex keeps; export to another file"},
      {"roster-link", "is ClubdexM.Dat, a file Clubdex keeps; export to another file"},
      {(dir.Path() / "ClubdexM.Dat").string(), "is ClubdexM.Dat, a file Clubdex keeps; export to another file"},
      {"exports", "Is a directory"},
      {"missing/out.csv", "No such file or directory"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.target);
    Finished run = RunProgram(kClubdexM, {"--export", test.target}, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Said(kClubdexM, test.target + ": " + test.reason + "\n"));
    ExpectSuiteFilesUnchanged();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "roster-link"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "CdxFILT.DAT"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "exports"));
}

// Every regular file of folder, links followed, by name.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFileBytes(entry.path());
  }
  return files;
}

// Another team's folder, its roster a link to team.dat and its program
// running: no file of it is an export's to replace, whatever name, link or
// descriptor leads there, and neither is this folder's behind a descriptor.
TEST_F(ExportTargetE2E, AnotherTeamsFilesAndWhatDescriptorsHoldAreRefused) {
  TempDir otherDir;
  const std::filesystem::path other = otherDir.Path();
  WriteFileBytes(other / "team.dat", Record("CARTER", 211));
  std::filesystem::create_symlink("team.dat", other / "ClubdexM.Dat");
  WriteFileBytes(other / "ClubdexC.Dat", Record("CARTER", 944));
  WriteFileBytes(other / "DELETED.DTA", "\"GONE\",\"*\"\r\n");
  std::filesystem::create_symlink("ClubdexC.Dat", other / "latest.csv");
  PtySession program(PtyOptions{.program = kClubdexM, .workDir = other});
  ASSERT_TRUE(program.WaitForRow(23, "Press any key to continue..."));
  ASSERT_TRUE(std::filesystem::exists(other / "team.dat.lock"));
  const std::map<std::string, std::string> otherBefore = FilesIn(other);
  const int rosterHere = ::open((dir.Path() / "ClubdexM.Dat").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(rosterHere, 0);

  const std::string named = ", a file Clubdex keeps; export to another name";
  const std::string inUse = "is in use by another program; export to another file";
  struct Case {
    std::string target;
    std::string reason;  // after "TARGET: "
    RunOptions options{};
  };
  const std::vector<Case> cases{
      {(other / "ClubdexM.Dat").string(), "has the name of ClubdexM.Dat" + named},
      {(other / "clubdexc.dat").string(), "has the name of ClubdexC.Dat" + named},
      {(other / "DELETED.DTA").string(), "has the name of DELETED.DTA" + named},
      {(other / "CdxPURG.JNL").string(), "has the name of CdxPURG.JNL" + named},
      {(other / "ClubdexM.Dat.LOCK").string(), "has the name of ClubdexM.Dat.lock" + named},
      {(other / "ClubdexC.Dat.new").string(), "has the name of ClubdexC.Dat.new" + named},
      {(other / "latest.csv").string(), "has the name of ClubdexC.Dat" + named},
      {(other / "team.dat").string(), inUse},
      {(other / "team.dat.lock").string(), inUse},
      {"/dev/fd/3", "is ClubdexM.Dat.lock, a file Clubdex keeps; export to another file",
       WithDescriptor3(dir.Path() / "ClubdexM.Dat.lock")},
      {"/proc/self/fd/3", "has the name of DELETED.DTA" + named, WithDescriptor3(other / "DELETED.DTA")},
      {"/dev/fd/3", inUse, WithDescriptor3(other / "team.dat")},
      {"/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(rosterHere),
       "is ClubdexM.Dat, a file Clubdex keeps; export to another file"},
      {"-", "is DELETED.DTA, a file Clubdex keeps; export to another file",
       WithOutput(dir.Path() / "DELETED.DTA")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.target + " " + test.options.descriptor3 + test.options.outputPath);
    Finished run = RunProgram(kClubdexM, {"--export", test.target}, dir.Path(), test.options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              Said(kClubdexM, (test.target == "-" ? "standard output" : test.target) + ": " + test.reason + "\n"));
    ExpectSuiteFilesUnchanged();
    EXPECT_EQ(FilesIn(other), otherBefore);
  }
  ::close(rosterHere);
  EXPECT_FALSE(std::filesystem::exists(other / "clubdexc.dat"));
  // Beside them, a file of another name is the user's to write.
  Finished beside = RunProgram(kClubdexM, {"--export", (other / "season.csv").string()}, dir.Path());
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(ReadFileBytes(other / "season.csv"), csv);
}

TEST_F(ExportTargetE2E, LinksAreFollowedAndOtherKindsOfFileWrittenStraightThrough) {
  std::filesystem::create_directory(dir.Path() / "exports");
  WriteFileBytes(dir.Path() / "exports" / "real.csv", "last week\r\n");
  std::filesystem::permissions(dir.Path() / "exports" / "real.csv", std::filesystem::perms(0640));
  std::filesystem::create_symlink("exports/real.csv", dir.Path() / "latest.csv");
  Finished linked = RunProgram(kClubdexM, {"--export", "latest.csv"}, dir.Path());
  ASSERT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "latest.csv"));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "exports" / "real.csv"), csv);
  EXPECT_EQ(std::filesystem::status(dir.Path() / "exports" / "real.csv").permissions(),
            std::filesystem::perms(0640));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "exports"),
                          std::filesystem::directory_iterator()),
            1) << "a temporary file is left";

  Finished standardOutput = RunProgram(kClubdexM, {"--export", "/dev/stdout"}, dir.Path());
  ASSERT_EQ(standardOutput.status, 0) << standardOutput.err;
  EXPECT_EQ(standardOutput.out, csv);

  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] {
    int fd = ::open((dir.Path() / "pipe").c_str(), O_RDONLY);
    piped = ReadAll(fd);
    ::close(fd);
  });
  Finished fifo = RunProgram(kClubdexM, {"--export", "pipe"}, dir.Path());
  reader.join();
  ASSERT_EQ(fifo.status, 0) << fifo.err;
  EXPECT_EQ(piped, csv);
  struct stat status {};
  ASSERT_EQ(::lstat((dir.Path() / "pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  ExpectSuiteFilesUnchanged();
}

TEST_F(ExportTargetE2E, PermissionsAreThoseOfTheShell) {
  const ProgramForOtherUser roster(kClubdexM);
  if (!roster.WhyNot().empty()) GTEST_SKIP() << roster.WhyNot();
  LetOtherUserIn(dir.Path());
  // A file the user may not write is refused, as a redirection would be.
  TempDir exports;
  LetOtherUserIn(exports.Path());
  GiveToOtherUser(exports.Path());
  WriteFileBytes(exports.Path() / "kept.csv", "keep me\r\n");
  GiveToOtherUser(exports.Path() / "kept.csv");
  std::filesystem::permissions(exports.Path() / "kept.csv", std::filesystem::perms(0444));
  Finished readOnly = RunProgram(roster.Path(), {"--export", (exports.Path() / "kept.csv").string()}, dir.Path(),
                                 AsOtherUser());
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_EQ(readOnly.err, Said(kClubdexM, (exports.Path() / "kept.csv").string() + ": Permission denied\n"));
  EXPECT_EQ(ReadFileBytes(exports.Path() / "kept.csv"), "keep me\r\n");

  // A data folder on read-only media, or one the user may only read, still
  // exports: an export only reads.
  TempDir stick;
  LetOtherUserIn(stick.Path());
  WriteFileBytes(stick.Path() / "ClubdexM.Dat", ReadFileBytes(dir.Path() / "ClubdexM.Dat"));
  std::filesystem::permissions(stick.Path() / "ClubdexM.Dat", std::filesystem::perms(0444));
  std::filesystem::permissions(stick.Path(), std::filesystem::perms(0555));
  Finished fromStick = RunProgram(roster.Path(), {"--export", (exports.Path() / "season.csv").string()}, stick.Path(),
                                  AsOtherUser());
  std::filesystem::permissions(stick.Path(), std::filesystem::perms(0755));
  ASSERT_EQ(fromStick.status, 0) << fromStick.err;
  EXPECT_EQ(ReadFileBytes(exports.Path() / "season.csv"), csv);
  EXPECT_FALSE(std::filesystem::exists(stick.Path() / "ClubdexM.Dat.lock"));
}

TEST_F(ExportTargetE2E, AFullStandardOutputIsDiskFull) {
  RunOptions options;
  options.outputPath = "/dev/full";
  Finished full = RunProgram(kClubdexM, {"--export", "-"}, dir.Path(), options);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "ClubdexM: standard output: Disk full: No space left on device\n");
}

TEST(ExchangeE2E, ABadSourceIsALineNeverAnAbort) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "folder");
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::vector<Case> cases{
      {kClubdexM, {"--import", "folder"}, "folder: Is a directory\n"},
      {kClubdexM, {"--restore", "folder"}, "folder: Is a directory\n"},
      {kClubdexC, {"--import", "."}, ".: Is a directory\n"},
      {kClubdexM, {"--import", "missing.csv"}, "missing.csv: No such file or directory\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments.front() + " " + test.arguments.back());
    Finished run = RunProgram(test.program, test.arguments, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Said(test.program, test.err));
  }
}

TEST(ExchangeE2E, ImportReadsStandardInput) {
  TempDir dir;
  RunOptions options;
  options.input = "PlayerName\r\nBAKER\r\n";
  Finished run = RunProgram(kClubdexM, {"--import", "-"}, dir.Path(), options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 1 player\n");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), Record("BAKER", 211));
}

#if defined(__SANITIZE_ADDRESS__)
#define CLUBDEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLUBDEX_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef CLUBDEX_ADDRESS_SANITIZER
// AddressSanitizer's shadow memory and slower code say nothing of ours.
constexpr bool kMeasured = false;
#else
constexpr bool kMeasured = true;
#endif

// What any exchange command may take at most, as HACKING.md's benchmarks ask.
constexpr long kMostKiB = 24 * 1024;

// command run through peak_memory, with its peak resident size in KiB.
std::pair<Finished, long> RunMeasured(std::vector<std::string> command, const std::filesystem::path& directory,
                                      const RunOptions& options = {}) {
  TempDir scratch;
  const std::filesystem::path peak = scratch.Path() / "peak";
  command.insert(command.begin(), peak.string());
  Finished run = RunProgram(kPeakMemory, command, directory, options);
  return {run, std::filesystem::exists(peak) ? std::stol(ReadFileBytes(peak)) : -1};
}

// Whatever a CSV holds, an import or a restore stays small and quick: a
// field past any field's length, or a line of more fields than a header
// names, is refused as soon as it is read, and reading stops there.
TEST(ExchangeE2E, EndlessFieldsAndHeadersAreRefusedAtOnceInLittleMemory) {
  constexpr double kMostSeconds = 1.0;
  const std::string megabytes(1 << 16, 'x');  // by 1,024 pieces: 64 MB
  std::string columns;                        // by 500 pieces: 5,000,000
  for (int i = 0; i < 10000; ++i) columns += ",x";
  std::string longNames;                      // by 1,000 pieces: a million lines
  for (int i = 0; i < 1000; ++i) longNames += "NAME LONGER THAN ITS FIELD\r\n";
  struct Case {
    std::string name;
    std::string program;
    std::string mode;
    Generated input;
    std::string problem;  // a line on standard error
  };
  const std::vector<Case> cases{
      {"a file of one 64 MB field", kClubdexM, "--import", {"", megabytes, 1024, ""},
       "-:1: the header names no known column with , ; or tab as separator"},
      {"a 64 MB value", kClubdexC, "--import", {"PlayerName,Line1\r\nADAMS,", megabytes, 1024, "\r\n"},
       "-:2: Line1: a value of more than 4166 bytes; the rest of the file is not read"},
      {"a 64 MB quoted header name", kClubdexM, "--import", {"PlayerName,\"", megabytes, 1024, "\"\r\n"},
       "-:1: field 2: a value of more than 4126 bytes; the rest of the file is not read"},
      {"a header of 5,000,000 columns", kClubdexM, "--import", {"PlayerName", columns, 500, "\r\nADAMS\r\n"},
       "-:1: field 1001: more than 1000 fields; the rest of the file is not read"},
      {"a header of 400,000 columns", kClubdexM, "--import", {"PlayerName", columns, 40, "\r\nADAMS\r\n"},
       "-:1: field 1001: more than 1000 fields; the rest of the file is not read"},
      {"a purged line of a 64 MB field", kClubdexM, "--restore", {"\"ADAMS\",\"", megabytes, 1024, "\"\r\n"},
       "-:1: StreetAdd: a value of more than 4126 bytes; the rest of the file is not read"},
      {"a million lines with a problem", kClubdexM, "--import", {"PlayerName\r\n", longNames, 1000, ""},
       "-:1001: more than 1000 problems; the rest of the file is not read"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    RunOptions options;
    options.generated = &test.input;
    auto [run, peakKiB] = RunMeasured({test.program, test.mode, "-"}, dir.Path(), options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(("\n" + run.err).find("\n" + Said(test.program, test.problem) + "\n"), std::string::npos)
        << run.err.substr(0, 2000);
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1001) << run.err.substr(0, 2000);
    EXPECT_EQ(run.out, "");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      EXPECT_EQ(entry.path().extension(), ".lock") << "written: " << entry.path();
    }
    if (!kMeasured) continue;
    EXPECT_LT(peakKiB, kMostKiB);
    EXPECT_LT(run.seconds, kMostSeconds);
  }
}

// A file of more lines than anyone reads keeps the memory of an import small
// too: the names a line could clash with stop at the most a data file holds,
// and the values stored with the nearest letter are listed up to a
// thousand, the rest counted.
TEST(ExchangeE2E, LongFilesAreReadInLittleMemory) {
  std::string distinct = "PlayerName\r\n";
  for (int i = 0; i < 1000000; ++i) distinct += "N" + std::to_string(i) + "\r\n";
  std::string replaced = "PlayerName\r\n";
  for (int i = 0; i < 32767; ++i) replaced += "D\u0159" + std::to_string(i) + "\r\n";
  struct Case {
    std::string name;
    const std::string& csv;
    std::vector<std::string> options;
    int status;
    std::string last;  // the last line on standard error
  };
  const std::vector<Case> cases{
      {"a million names", distinct, {}, 1,
       "big.csv:32769: PlayerName: no room: ClubdexM.Dat holds 0 of at most 32767 records, and this is number 32768"},
      {"a full file of names stored with the nearest letters", replaced, {"--transliterate"}, 0,
       "big.csv: and 31767 more values stored with the nearest letters"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir dir;
    WriteFileBytes(dir.Path() / "big.csv", test.csv);
    std::vector<std::string> command{kClubdexM, "--import", "big.csv"};
    command.insert(command.end(), test.options.begin(), test.options.end());
    auto [run, peakKiB] = RunMeasured(command, dir.Path());
    EXPECT_EQ(run.status, test.status);
    const std::size_t lastLine = run.err.rfind('\n', run.err.size() - 2);
    EXPECT_EQ(run.err.substr(lastLine == std::string::npos ? 0 : lastLine + 1), Said(kClubdexM, test.last + "\n"));
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1001);
    if (kMeasured) {
      EXPECT_LT(peakKiB, kMostKiB);
    }
  }
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) throw std::runtime_error(std::string("write: ") + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Whether the command has set up its own signals (it catches SIGTERM, which
// nothing here ignores) and has taken every byte of its input pipe, so that
// it waits in a read for more. False when it ended, or after ten seconds.
bool WaitsForInput(pid_t pid, int inputPipe) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // Ended, but left for the caller to reap and report.
    siginfo_t ended{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == pid) {
      return false;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    unsigned long long caught = 0;
    while (std::getline(status, line)) {
      if (line.starts_with("SigCgt:")) caught = std::stoull(line.substr(7), nullptr, 16);
    }
    int unread = -1;
    if ((caught & (1ULL << (SIGTERM - 1))) != 0 && ::ioctl(inputPipe, FIONREAD, &unread) == 0 && unread == 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// `... | nohup ClubdexM --import - &`: a signal the caller ignored (SIGHUP
// under nohup; SIGINT and SIGQUIT for a shell's background job) stays
// ignored while the import waits on a slow pipe, which it then reads to the
// end and imports.
TEST(ExchangeE2E, ImportKeepsTheSignalsItsCallerIgnored) {
  // A write to a command killed by the signal must fail here, not kill the tests.
  struct IgnoredSigpipe {
    IgnoredSigpipe() {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(SIGPIPE, &ignore, &saved);
    }
    ~IgnoredSigpipe() { ::sigaction(SIGPIPE, &saved, nullptr); }
    struct sigaction saved {};
  } ignoredSigpipe;
  for (int signal : {SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(::strsignal(signal));
    TempDir dir;
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      std::signal(signal, SIG_IGN);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(in[0]);
      ::close(in[1]);
      ::close(out[0]);
      ::close(out[1]);
      if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
      ::execl(kClubdexM.c_str(), kClubdexM.c_str(), "--import", "-", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    WriteAll(in[1], "PlayerName\r\nADAMS\r\n");
    const bool waiting = WaitsForInput(child, in[1]);
    EXPECT_TRUE(waiting) << "the import never waited for more input";
    ::kill(child, signal);
    // Time for the signal to act, were it not ignored.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waiting) {
      try {
        WriteAll(in[1], "BAKER\r\n");
      } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
      }
    }
    ::close(in[1]);
    const std::string said = ReadAll(out[0]);
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? std::string("killed by ") + ::strsignal(WTERMSIG(status)) : said);
    EXPECT_EQ(said, "Imported 2 players\n");
    EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), Record("ADAMS", 211) + Record("BAKER", 211));
  }
}

// With a file size limit (ulimit -f) the import is "Disk full", not a death
// by SIGXFSZ, and the data file is as it was, with no work file beside it.
TEST(ExchangeE2E, AFileSizeLimitLeavesTheDataFileWhole) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 100; ++i) file += Record("PLAYER " + std::to_string(i), 211);
  WriteFileBytes(dir.Path() / "ClubdexM.Dat", file);
  std::string csv = "PlayerName\r\n";
  for (int i = 0; i < 500; ++i) csv += "NEW " + std::to_string(i) + "\r\n";
  WriteFileBytes(dir.Path() / "in.csv", csv);
  RunOptions options;
  options.fileSizeLimit = 64 * 1024;
  Finished run = RunProgram(kClubdexM, {"--import", "in.csv"}, dir.Path(), options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ClubdexM: ClubdexM.Dat: Disk full: File too large\n");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "ClubdexM.Dat"), file);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ClubdexM.Dat.new"));
}

// A full file of each program goes out and comes back byte for byte:
// export, import into an empty folder, export again.
TEST(ExchangeE2E, FullFilesRoundTripByteForByte) {
  struct Program {
    std::string path;
    std::string dataFile;
    std::size_t recordLength;
  };
  for (const Program& program : {Program{kClubdexM, "ClubdexM.Dat", 211}, Program{kClubdexC, "ClubdexC.Dat", 944}}) {
    SCOPED_TRACE(program.dataFile);
    TempDir from, to;
    std::string file;
    for (int i = 0; i < 32767; ++i) {
      // Names out of order, then every field full of glyphs from all over the
      // code page (no blank, which an import trims, nor a double quote, which
      // it refuses), commas among them.
      std::string record = "P" + std::to_string((i * 7919) % 32767 + 100000) + ", J\x90R\x99ME";  // JÉRÖME, in capitals as names are kept
      record.resize(25, ' ');
      for (std::size_t at = 25; at + 1 < program.recordLength; ++at) {
        const int code = 1 + static_cast<int>((at * 31 + static_cast<std::size_t>(i)) % 254);
        record += static_cast<char>(code == ' ' || code == '"' ? ',' : code);
      }
      const bool marked = program.recordLength == 211 && i % 3 == 0;
      record += program.recordLength == 211 ? (marked ? '*' : ' ') : 'x';
      file += record;
    }
    WriteFileBytes(from.Path() / program.dataFile, file);
    Finished first = RunProgram(program.path, {"--export", "first.csv"}, from.Path());
    ASSERT_EQ(first.status, 0) << first.err;
    Finished imported = RunProgram(program.path, {"--import", (from.Path() / "first.csv").string()}, to.Path());
    ASSERT_EQ(imported.status, 0) << imported.err.substr(0, 2000);
    EXPECT_NE(imported.out.find(" 32767 "), std::string::npos) << imported.out;
    Finished second = RunProgram(program.path, {"--export", "second.csv"}, to.Path());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(ReadFileBytes(from.Path() / "first.csv") == ReadFileBytes(to.Path() / "second.csv"));
    EXPECT_EQ(std::filesystem::file_size(to.Path() / program.dataFile), file.size());
  }
}

}  // namespace
}  // namespace clubdex::e2e
