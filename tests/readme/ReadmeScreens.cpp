// The README's screens and messages, taken from the programs themselves.
// Each screen is what a program shows on the headless terminal after a
// script of keys over a small team's files, the clock at a fixed time; the
// messages are what the programs show, on the screen and on standard error,
// along a set of such scripts.
//
//   readme_screens --write README.md   puts the screens into the README
//   readme_screens --check README.md   names every difference, status 1
//
// A screen stands in the README after a line "<!-- screen NAME -->", in a
// fenced block. Every text in backticks in the first column of a table whose
// first heading is "Message" must be one that the programs show; one followed
// by " (ClubdexM)", " (ClubdexC)" or " (ClubdexS)", one that program shows. Every
// "version N.N" is the programs' version.

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ClubdexVersion.h"
#include "CommentRecord.h"
#include "CommentsProgram.h"
#include "DataManagerProgram.h"
#include "Cp437.h"
#include "Failure.h"
#include "FileSupport.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PlayerRecord.h"
#include "PrinterPorts.h"
#include "RosterProgram.h"
#include "StatisticsProgram.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testfiles::TempDir;
using testfiles::WriteFileBytes;
using Keys = std::vector<std::string>;

// The four programs a script can start; NameOf gives the name each is built and tagged under.
enum class Program { Roster, Comments, Statistics, DataManager };

// Returns the name used both for the built program's path in StandardErrorOf and for matching a "
// (ClubdexM)"-style tag in the README's message table; the empty string is reached only by a value
// outside the four cases.
const char* NameOf(Program program) {
  switch (program) {
    case Program::Roster:
      return "ClubdexM";
    case Program::Comments:
      return "ClubdexC";
    case Program::Statistics:
      return "ClubdexS";
    case Program::DataManager:
      return "ClubdexD";
  }
  return "";
}

// What a script needs beside the team's files; it lives while the program runs.
using Preparation = std::function<std::shared_ptr<void>(const fs::path& folder)>;

// One run of a program: keys are typed in order before it starts, and prepare runs after the
// team's files are written, its result kept alive until the run ends.
struct Script {
  Program program;
  Keys keys;
  Preparation prepare = nullptr;
  bool printerStops = false;  // a printer that Esc has given up on
};

// The keys that type a text.
Keys Typed(std::string_view text) {
  Keys keys;
  // Each character becomes a one-byte key, so a "\r" inside typed text acts as Enter, as the
  // message scripts rely on.
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

// Takes keys by value and appends to the copy, so nested calls build a script left to right
// without touching their arguments.
Keys Then(Keys keys, const Keys& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Held as strings so that they sit in brace lists of Keys beside plain one-character keys.
const std::string kEnter(kEnterKey), kUp(kUpKey);

// The team of the screens: two players with their comments.
void WriteTeam(const fs::path& folder) {
  // Each row lists the fields in PlayerField order; the loop below reads kPlayerFieldCount of them
  // by index.
  const std::vector<std::vector<std::string>> players = {
      {"ALVAREZ, MARIA", "14 Birch Lane", "Springfield IL 62704", "217-555-0148", "11  4 ft 9  78 lb",
       "Rosa Alvarez", "217-555-0190", "Pitcher, 1st base", "03/02/26", "02/20/26", "None"},
      {"NGUYEN, BAO", "9 Cedar Court", "Springfield IL 62711", "217-555-0112", "12  5 ft 1  92 lb",
       "Lan Nguyen", "217-555-0177", "Catcher", "03/02/26", "02/27/26", "Asthma - inhaler"},
  };
  std::string roster;
  for (const std::vector<std::string>& fields : players) {
    PlayerBuffer record;
    BlankPlayerRecord(record);
    for (int field = 0; field < kPlayerFieldCount; ++field) {
      StoreField(record, static_cast<PlayerField>(field), fields[field]);
    }
    roster.append(record.begin(), record.end());
  }
  WriteFileBytes(folder / "ClubdexM.Dat", roster);

  // Each row is a player name, a date, then the comment lines in order.
  const std::vector<std::vector<std::string>> comments = {
      {"NGUYEN, BAO", "12/13/26", "Game 1 (12/06): a good catch at the plate, two walks.",
       "Game 2 (12/13): two hits; work on the throw to second."},
      {"ALVAREZ, MARIA", "12/06/26", "Game 1 (12/06): pitched three innings, one run."},
  };
  std::string file;
  CommentTexts texts;
  for (const std::vector<std::string>& comment : comments) {
    CommentBuffer record;
    BlankCommentRecord(record, texts);
    StoreField(record, kPlayerNameField, comment[0]);
    StoreField(record, kCommentDateField, comment[1]);
    // Comment lines start at index 2, so comment[2] goes to CommentLineField(1) and comment[3] to
    // CommentLineField(2).
    for (std::size_t line = 2; line < comment.size(); ++line) {
      StoreField(record, CommentLineField(static_cast<int>(line) - 1), comment[line]);
    }
    file.append(record.begin(), record.end());
  }
  WriteFileBytes(folder / "ClubdexC.Dat", file);
}

// The screens of the README, by name.
const std::map<std::string, Script>& ReadmeScreens() {
  // Names match the [a-z-]+ pattern of the README markers; these scripts run with Typing::AtOnce
  // when the screens are taken.
  static const std::map<std::string, Script> screens = {
      {"roster-menu", {Program::Roster, {" "}}},
      {"roster-record", {Program::Roster, Then({" ", "2", kEnter}, Then(Typed("alvarez, maria"), {kEnter}))}},
      {"roster-find", {Program::Roster, Then({" ", "2", kEnter, "1", kEnter, "f"}, Typed("catcher"))}},
      {"comments-record", {Program::Comments, Then({" ", "2", kEnter}, Then(Typed("nguyen, bao"), {kEnter}))}},
      {"statistics-menu", {Program::Statistics, {" "}}},
      {"statistics-restrictions", {Program::Statistics, {" ", "5"}}},
      {"datamanager-menu", {Program::DataManager, {" "}}},
  };
  return screens;
}

// Locks the roster file and returns the holder, which RunScript keeps while the program runs, so
// the lock stays held throughout.
std::shared_ptr<void> HoldTheRosterFile(const fs::path& folder) {
  auto held = std::make_shared<KeyedRecordFile>(folder, RosterFileParams());
  held->Lock();
  return held;
}

// A folder of the data file's name takes its place; nothing needs to stay alive, so it returns
// null.
std::shared_ptr<void> MakeTheRosterAFolder(const fs::path& folder) {
  fs::remove(folder / "ClubdexM.Dat");
  fs::create_directory(folder / "ClubdexM.Dat");
  return nullptr;
}

// Gives the data file a second name in the same folder.
std::shared_ptr<void> LinkTheRosterTwice(const fs::path& folder) {
  fs::create_hard_link(folder / "ClubdexM.Dat", folder / "second-name");
  return nullptr;
}

// Truncates the named file to zero bytes after the team's files are written.
Preparation EmptyTheFile(const char* name) {
  return [=](const fs::path& folder) -> std::shared_ptr<void> {
    fs::resize_file(folder / name, 0);
    return nullptr;
  };
}

// Plants DELETED.DTA as a symbolic link to a name that does not exist in the folder.
std::shared_ptr<void> PlantALinkAsDeletedFile(const fs::path& folder) {
  fs::create_symlink("elsewhere", folder / "DELETED.DTA");
  return nullptr;
}

// Full files, as the index counts them; sparse, so that no disk is used.
Preparation FillTheFile(const char* name, std::uintmax_t recordLength) {
  // Extends the file to 32767 records; with a 100-byte record that is 3,276,700 bytes.
  return [=](const fs::path& folder) -> std::shared_ptr<void> {
    fs::resize_file(folder / name, 32767u * recordLength);
    return nullptr;
  };
}

// Scripts along which the programs show the messages the README explains.
std::vector<Script> MessageScripts() {
  // Every script here runs with pauses in ShownTexts, and its texts are pooled by program, so
  // their order does not matter.
  const Program M = Program::Roster, C = Program::Comments, S = Program::Statistics;
  const std::string pgDn(kPgDnKey), end(kEndKey);
  // The optional third field is a preparation and the fourth selects the stopped printer.
  return {
      {M, Then({" ", "1", kEnter}, Then(Typed("alvarez, maria"), {kEnter}))},
      {M, {" ", "1", kEnter, kEnter}},
      {M, {" ", "1", kEnter, " ", kEnter}},
      {M, {" ", "1", kEnter}, FillTheFile("ClubdexM.Dat", kPlayerRecordLength)},
      {M, {" ", "2", kEnter, kEnter}},
      {M, Then({" ", "2", kEnter}, Then(Typed("smyth"), {kEnter}))},
      {M, Then({" ", "2", kEnter, "1", kEnter, "f"}, Then(Typed("shortstop"), {kEnter}))},
      {M, Then({" ", "2", kEnter}, Then(Typed("nguyen\rf"), Typed("pitcher\r")))},
      {M, {" ", "2", kEnter, "1", kEnter, "x"}},
      {M, {" ", "2", kEnter, "1", kEnter, "p"}, nullptr, true},
      {M, {" ", "x"}},
      {M, {" ", "5", " ", "6", " ", "7"}},
      {M, {" ", "4", kEnter}, PlantALinkAsDeletedFile},
      {M, {" "}, HoldTheRosterFile},
      {M, {" "}, MakeTheRosterAFolder},
      {M, {" "}, LinkTheRosterTwice},
      {M, {" ", "2", kEnter, "1", kEnter}, EmptyTheFile("ClubdexM.Dat")},
      {C, {" ", "2", kEnter, "1", kEnter, "p", " ", "e"}, EmptyTheFile("ClubdexC.Dat")},
      {C, {" ", "1", kEnter, kEnter, kEnter}},
      {C, Then({" ", "1", kEnter}, Typed("5, 91\r"))},
      {C, {" ", "1", kEnter}, FillTheFile("ClubdexC.Dat", kCommentRecordLength)},
      // ZED's thirteen lines written, then ZED opened again.
      {C, Then({" ", "1", kEnter}, Then(Typed("\rzed\r"), Typed("x\rx\rx\rx\rx\rx\rx\rx\rx\rx\rx\rx\rx\ry\r\rzed\r")))},
      {C, Then({" ", "2", kEnter}, Then(Typed("nguyen, bao\re"), Then({kUp, kUp}, Typed("alvarez, maria\r"))))},
      {C, {" ", "2", kEnter, kEnter}},
      {C, Then({" ", "2", kEnter}, Typed("smyth\r"))},
      {C, Then({" ", "2", kEnter}, Typed("zz\r")), EmptyTheFile("ClubdexC.Dat")},
      {C, Then({" ", "2", kEnter, "1", kEnter, "f"}, Typed("bunt\r"))},
      {C, {" ", "2", kEnter, "1", kEnter, "x"}},
      {C, {" ", "x", " ", "4", " ", "5", " ", "6"}},
      {S, {" ", "x", " ", "1", "x"}},
  };
}

// Printing that Esc has stopped, as a printer that holds the program gives up.
class StoppedPrinterPort : public PrinterPort {
 public:
  // The first byte sent throws PrintingStopped, so every print job ends as one stopped by Esc.
  void Send(std::string_view) override { throw PrintingStopped(); }
  void FinishJob() override {}
  void AbandonJob() override {}
};

// Converts each code page 437 byte of the row to UTF-8 so the rows compare with README text.
std::string Utf8Row(const ScreenModel& screen, int row) {
  std::string text;
  for (char code : screen.RowText(row)) AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(code)));
  return text;
}

// What one run of a script showed: its last screen as rows without their
// trailing blanks, every row of every screen, and its standard error lines.
struct Shown {
  // Rows without trailing blanks, and empty rows at the bottom dropped.
  std::vector<std::string> lastScreen;
  // Untrimmed rows of every presented screen, followed by the exit notes.
  std::vector<std::string> texts;
};

// A moment before each key lets every screen reach the terminal, each
// message among them, and outlasts a message's tone, during which keys are
// dropped; the screens of the README are taken without it.
enum class Typing { AtOnce, WithPauses };

// All keys are queued before the program starts; the program then runs until the keys run out or
// it exits or hands over, those three ends being caught as normal, while any other exception
// leaves this function.
Shown RunScript(const Script& script, Typing typing = Typing::AtOnce) {
  TempDir folder;
  WriteTeam(folder.Path());
  std::shared_ptr<void> kept = script.prepare ? script.prepare(folder.Path()) : nullptr;
  HeadlessTerminal terminal;
  // A fixed clock keeps any date or time the screens show the same on every run.
  terminal.SetClock(2026, 12, 12, 16, 33, 59);
  for (const std::string& key : script.keys) {
    // 0.7 seconds pass before each key.
    if (typing == Typing::WithPauses) terminal.AdvanceClock(0.7);
    terminal.TypeKeys(key);
  }
  Console console(terminal);
  CapturedPrinterPort captured;
  StoppedPrinterPort stopped;
  // The cast gives both branches of the conditional one pointer type.
  PrinterPort* port = script.printerStops ? static_cast<PrinterPort*>(&stopped) : &captured;
  try {
    // The folder serves both as the data folder and as the only place the suite's programs are
    // looked for.
    const ProgramOptions options{folder.Path(), {folder.Path()}, port};
    switch (script.program) {
      case Program::Roster:
        RunRosterProgram(console, options);
        break;
      case Program::Comments:
        RunCommentsProgram(console, options);
        break;
      case Program::Statistics:
        RunStatisticsProgram(console, options);
        break;
      case Program::DataManager:
        RunDataManagerProgram(console, options);
        break;
    }
  } catch (const ScriptExhausted&) {
  } catch (const ProgramExited&) {
  } catch (const ProgramHandedOver&) {
  }
  Shown shown;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = Utf8Row(terminal.Presented(), row);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    shown.lastScreen.push_back(text);
  }
  while (!shown.lastScreen.empty() && shown.lastScreen.back().empty()) shown.lastScreen.pop_back();
  for (const ScreenModel& screen : terminal.PresentedHistory()) {
    for (int row = 1; row <= kScreenRows; ++row) shown.texts.push_back(Utf8Row(screen, row));
  }
  // The exit notes are the standard error lines of the run.
  shown.texts.insert(shown.texts.end(), terminal.ExitNotes().begin(), terminal.ExitNotes().end());
  return shown;
}

// A built program's standard error, started in an empty folder with its
// standard input and output on a terminal of its own.
std::string StandardErrorOf(Program program, const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment) {
  TempDir folder;
  // CLUBDEX_BIN_DIR must be defined when this is built; it names the folder of the built programs.
  const std::string path = std::string(CLUBDEX_BIN_DIR) + "/" + NameOf(program);
  int master = -1, slave = -1, errors[2];
  // A pseudo-terminal carries standard input and output so the program sees a terminal, while
  // standard error goes to a pipe to be captured.
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(errors) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const pid_t child = ::fork();
  // The child starts a new session, takes the terminal's slave side as standard input and output,
  // and the pipe's write end as standard error.
  if (child == 0) {
    ::setsid();
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    // The given variables are set on top of the environment the child inherits.
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    // Status 126 marks a failed change of folder and 127 a failed exec; both leave standard error
    // empty.
    if (::chdir(folder.Path().c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(slave);
  ::close(errors[1]);
  // The parent has closed its write end, so the read loop ends once the child's side of the pipe
  // is closed.
  std::string text;
  char bytes[4096];
  for (ssize_t count; (count = ::read(errors[0], bytes, sizeof bytes)) > 0;) text.append(bytes, count);
  ::close(errors[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(master);
  return text;
}

// Every text each program showed along the scripts, and the failure words.
std::map<Program, std::vector<std::string>> ShownTexts() {
  // Pools, per program, every row shown along the message scripts and the README's screen scripts,
  // all typed with pauses.
  std::map<Program, std::vector<std::string>> shown;
  std::vector<Script> scripts = MessageScripts();
  for (const auto& [name, script] : ReadmeScreens()) scripts.push_back(script);
  for (const Script& script : scripts) {
    Shown run = RunScript(script, Typing::WithPauses);
    std::vector<std::string>& texts = shown[script.program];
    texts.insert(texts.end(), run.texts.begin(), run.texts.end());
  }
  // The data manager is left out of this loop, so only its screens reach its texts.
  for (Program program : {Program::Roster, Program::Comments, Program::Statistics}) {
    std::vector<std::string>& texts = shown[program];
    // The standard error of a start with TERM set to xterm-kitty, and of one with an unknown
    // option.
    texts.push_back(StandardErrorOf(program, {}, {{"TERM", "xterm-kitty"}}));
    texts.push_back(StandardErrorOf(program, {"--bogus"}, {}));
    // Adds the text of every failure code from 0 to 99 whose text is not "Unprintable error".
    for (int code = 0; code < 100; ++code) {
      if (std::string word = FailureMessage(static_cast<FailureCode>(code)); word != "Unprintable error") {
        texts.push_back(word);
      }
    }
    texts.emplace_back(BreakRequested().what());
  }
  return shown;
}

// Splits on '\n'; a final newline gives no empty last line, and a '\r' stays at the line's end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Holds the README's lines, rewrites or checks them, and collects problems; Main calls Screens
// first, since writing a block can change the number of lines, then Versions and Messages over the
// result.
class ReadmeCheck {
 public:
  explicit ReadmeCheck(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // Replaces (or checks) every screen block.
  void Screens(bool write) {
    // Counts the markers of each name; afterwards every known screen must stand exactly once.
    std::map<std::string, int> seen;
    static const std::regex marker(R"(<!-- screen ([a-z-]+) -->)");
    for (std::size_t at = 0; at < lines_.size(); ++at) {
      std::smatch match;
      if (!std::regex_search(lines_[at], match, marker)) continue;
      const std::string name = match[1];
      auto screen = ReadmeScreens().find(name);
      if (screen == ReadmeScreens().end()) {
        Problem(at, "no screen is called " + name);
        continue;
      }
      // Counted before the fence is checked, so a marker without a block still counts as the
      // screen standing there.
      ++seen[name];
      // The opening fence must be the very next line.
      if (at + 1 >= lines_.size() || lines_[at + 1] != "```") {
        Problem(at, "the screen " + name + " is not followed by a fenced block");
        continue;
      }
      // close stops at the next ``` line, or at the end of the lines if there is none.
      std::size_t close = at + 2;
      while (close < lines_.size() && lines_[close] != "```") ++close;
      const std::vector<std::string> shown = RunScript(screen->second).lastScreen;
      const std::vector<std::string> written(lines_.begin() + static_cast<long>(at) + 2,
                                             lines_.begin() + static_cast<long>(close));
      if (write) {
        // The old block is replaced by the program's rows; the loop then passes over those rows,
        // which hold no markers.
        lines_.erase(lines_.begin() + static_cast<long>(at) + 2, lines_.begin() + static_cast<long>(close));
        lines_.insert(lines_.begin() + static_cast<long>(at) + 2, shown.begin(), shown.end());
      } else if (written != shown) {
        // Reports only the first differing row, a missing row on either side being "(nothing)":
        // with 3 rows written and 4 shown, row 4 compares "(nothing)" with the program's fourth
        // row.
        for (std::size_t row = 0; row < std::max(written.size(), shown.size()); ++row) {
          const std::string have = row < written.size() ? written[row] : "(nothing)";
          const std::string want = row < shown.size() ? shown[row] : "(nothing)";
          if (have != want) {
            Problem(at + 2 + row, "screen " + name + " row " + std::to_string(row + 1) + " is\n    " + have +
                                      "\n  but the program shows\n    " + want);
            break;
          }
        }
      }
    }
    for (const auto& [name, script] : ReadmeScreens()) {
      if (seen[name] != 1) {
        Problem(0, "the screen " + name + " stands " + std::to_string(seen[name]) + " times in the README");
      }
    }
  }

  void Versions() {
    static const std::regex version(R"(version ([0-9]+\.[0-9]+))");
    for (std::size_t at = 0; at < lines_.size(); ++at) {
      for (std::sregex_iterator it(lines_[at].begin(), lines_[at].end(), version), last; it != last; ++it) {
        // Every match on a line is compared, so a line naming two versions can report twice.
        if ((*it)[1] != CLUBDEX_SHORT_VERSION) {
          Problem(at, "says " + it->str() + ", the programs say version " CLUBDEX_SHORT_VERSION);
        }
      }
    }
  }

  void Messages(const std::map<Program, std::vector<std::string>>& shown) {
    // Group 1 is the message and group 3 the optional program tag.
    static const std::regex quoted(R"(`([^`]+)`( \((ClubdexM|ClubdexC|ClubdexS)\))?)");
    bool inTable = false;
    for (std::size_t at = 0; at < lines_.size(); ++at) {
      const std::string& line = lines_[at];
      // A table starts at a line beginning "| Message |"; the extra step skips the rule row under
      // the headings.
      if (line.rfind("| Message |", 0) == 0) {
        inTable = true;
        ++at;  // the rule under the headings
        continue;
      }
      // The table ends at the first line not starting with '|'.
      if (!inTable || line.rfind("|", 0) != 0) {
        inTable = false;
        continue;
      }
      // The first cell lies between the first and second '|'; with no second '|', the length wraps
      // past the end and substr takes the rest of the line.
      const std::string cell = line.substr(1, line.find('|', 1) - 1);
      int quotes = 0;
      for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), last; it != last; ++it, ++quotes) {
        const std::string message = (*it)[1];
        const std::string program = (*it)[3];
        bool found = false;
        for (const auto& [which, texts] : shown) {
          // A tagged message is looked for only in that program's texts; an untagged one in every
          // program's.
          if (!program.empty() && program != NameOf(which)) continue;
          // A message counts as shown when it appears anywhere inside any one shown text.
          for (const std::string& text : texts) found = found || text.find(message) != std::string::npos;
        }
        if (!found) {
          Problem(at, "quotes `" + message + "`, which " +
                          (program.empty() ? "neither program shows" : program + " does not show"));
        }
      }
      if (quotes == 0) Problem(at, "a message row that quotes no message in backticks");
    }
  }

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  // Turns the zero-based index into a one-based README line number.
  void Problem(std::size_t at, const std::string& what) {
    problems_.push_back("README line " + std::to_string(at + 1) + ": " + what);
  }

  std::vector<std::string> lines_;
  std::vector<std::string> problems_;
};

int Main(int argc, char** argv) {
  // A mode is read only when there are exactly two arguments; anything else is the usage error,
  // status 2.
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "--write" && mode != "--check") {
    std::cerr << "usage: readme_screens (--write | --check) README.md\n";
    return 2;
  }
  const fs::path readme = argv[2];
  // Read in binary so any carriage returns stay in the lines as they are.
  std::ifstream in(readme, std::ios::binary);
  if (!in) {
    std::cerr << readme.string() << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  ReadmeCheck check(clubdex::Lines(text.str()));
  // Screens come first, so in write mode the other checks see the rewritten blocks.
  check.Screens(mode == "--write");
  check.Versions();
  // Runs every script and starts each built program, in both modes.
  check.Messages(ShownTexts());
  if (mode == "--write") {
    // Writes every line with a '\n', so a README that ended without one gains one.
    std::ofstream out(readme, std::ios::binary | std::ios::trunc);
    for (const std::string& line : check.Lines()) out << line << "\n";
  }
  for (const std::string& problem : check.Problems()) std::cerr << problem << "\n";
  // Problems found in write mode still give status 1, after the README is written.
  return check.Problems().empty() ? 0 : 1;
}

}  // namespace
}  // namespace clubdex

// Delegates to Main, whose result is the exit status.
int main(int argc, char** argv) { return clubdex::Main(argc, argv); }
