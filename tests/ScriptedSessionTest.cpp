// Whole sessions of both programs, recorded once and compared byte for byte:
// every screen they present (text, colours, cursor), every sound, how each
// run ended, the data files they leave and what they print. A change that is
// meant to leave the programs as they are must leave these transcripts as
// they are; one that changes what a user meets rewrites them on purpose:
//
//   CLUBDEX_WRITE_SESSIONS=1 build/tests/clubdex_tests --gtest_filter='ScriptedSession*'

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommentRecord.h"
#include "CommentsProgram.h"
#include "Cp437.h"
#include "HeadlessTerminal.h"
#include "KeyTexts.h"
#include "PlayerRecord.h"
#include "PrinterPorts.h"
#include "RosterProgram.h"
#include "TestSupport.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A step of a script: a key, or a text typed a key per character.
struct Step {
  enum class Kind { Key, Text } kind;
  std::string text;
};
Step Key(std::string_view key) { return {Step::Kind::Key, std::string(key)}; }
Step Text(std::string_view text) { return {Step::Kind::Text, std::string(text)}; }
const Step kEnter = Key(kEnterKey), kEsc = Key(kEscKey);

enum class Program { Roster, Comments };

struct ProgramRun {
  Program program;
  std::vector<Step> steps;
  // Done to the folder before the run; what it returns lives while it runs.
  std::function<std::shared_ptr<void>(const fs::path&)> prepare = nullptr;
};

const std::vector<std::string> kFolderFiles = {"ClubdexM.Dat", "ClubdexC.Dat", "DELETED.DTA"};

std::string PlayerRecordBytes(const std::vector<std::string>& fields, char mark = ' ') {
  PlayerBuffer record;
  BlankPlayerRecord(record);
  for (std::size_t field = 0; field < fields.size(); ++field) {
    StoreField(record, static_cast<PlayerField>(field), fields[field]);
  }
  SetDeleteMark(record, mark);
  return {record.begin(), record.end()};
}

std::string CommentRecordBytes(const std::vector<std::string>& fields) {
  CommentBuffer record;
  CommentTexts texts;
  BlankCommentRecord(record, texts);
  StoreField(record, kPlayerNameField, fields[0]);
  StoreField(record, kCommentDateField, fields[1]);
  for (std::size_t line = 2; line < fields.size(); ++line) {
    StoreField(record, CommentLineField(static_cast<int>(line) - 1), fields[line]);
  }
  return {record.begin(), record.end()};
}

void WriteTeam(const fs::path& folder) {
  WriteFileBytes(
      folder / "ClubdexM.Dat",
      PlayerRecordBytes({"NGUYEN, BAO", "9 Cedar Court", "Springfield IL 62711", "217-555-0112",
                         "12  5 ft 1  92 lb", "Lan Nguyen", "217-555-0177", "Catcher", "03/02/26",
                         "02/27/26", "Asthma - inhaler"}) +
          PlayerRecordBytes({"ALVAREZ, MARIA", "14 Birch Lane", "Springfield IL 62704",
                             "217-555-0148", "11  4 ft 9  78 lb", "Rosa Alvarez", "217-555-0190",
                             "Pitcher, 1st base", "03/02/26", "02/20/26", "None"}) +
          PlayerRecordBytes({"M\x9aLLER, J\x99RG", "3 Ash Row", "Springfield IL 62701"}, '*') +
          PlayerRecordBytes({"BROWN, LEE", "22 Oak Street"}));
  WriteFileBytes(folder / "ClubdexC.Dat",
                 CommentRecordBytes({"NGUYEN, BAO", "12/13/26",
                                     "Game 1 (12/06): a good catch at the plate, two walks.",
                                     "Game 2 (12/13): two hits; work on the throw to second."}) +
                     CommentRecordBytes({"ALVAREZ, MARIA", "12/06/26",
                                         "Game 1 (12/06): pitched three innings, one run.",
                                         "Tried a bunt in practice."}));
  for (const char* program : {"ClubdexM", "ClubdexC"}) {
    WriteFileBytes(folder / program, "#!/bin/sh\n");
    ::chmod((folder / program).c_str(), 0755);
  }
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The colours of every cell, folded into one number (FNV-1a).
std::uint64_t ColourDigest(const ScreenModel& screen) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      for (unsigned byte : {unsigned(cell.foreground), unsigned(cell.background)}) {
        hash = (hash ^ byte) * 1099511628211ull;
      }
    }
  }
  return hash;
}

std::string Utf8(std::string_view cp437) {
  std::string text;
  for (char code : cp437) AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(code)));
  return text;
}

// Bytes as text: printable ASCII as it is, anything else as \xNN, and a
// line break after each LF.
std::string Escaped(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127 && c != '\\') {
      text += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", code);
      text += escape;
      if (c == '\n') text += '\n';
    }
  }
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

// Each presented screen: its cursor and colours, and the rows that differ
// from the screen before it.
void WriteScreens(std::ostream& out, const std::vector<ScreenModel>& screens) {
  const ScreenModel blank;
  const ScreenModel* before = &blank;
  int number = 0;
  for (const ScreenModel& screen : screens) {
    const CursorState& cursor = screen.Cursor();
    out << "screen " << ++number << " cursor " << cursor.row << ',' << cursor.column
        << (cursor.visible ? " shown " : " hidden ") << cursor.startLine << '-' << cursor.stopLine
        << " colours " << Hex(ColourDigest(screen)) << '\n';
    for (int row = 1; row <= kScreenRows; ++row) {
      if (screen.RowText(row) != before->RowText(row)) {
        char label[4];
        std::snprintf(label, sizeof label, "%02d", row);
        out << label << '|' << Utf8(screen.RowText(row)) << "|\n";
      }
    }
    before = &screen;
  }
}

std::string Transcript(const std::vector<ProgramRun>& runs) {
  std::ostringstream out;
  TempDir folder;
  WriteTeam(folder.Path());
  const std::string folderName = folder.Path().string();
  int runNumber = 0;
  for (const ProgramRun& run : runs) {
    out << "=== run " << ++runNumber << '\n';
    std::shared_ptr<void> kept = run.prepare ? run.prepare(folder.Path()) : nullptr;
    HeadlessTerminal terminal;
    terminal.SetClock(2026, 12, 12, 16, 33, 59);
    // Each key comes a moment after the one before: the program presents
    // its screen before it waits, and a message's tone has ended (keys typed
    // during it are dropped).
    constexpr double kBetweenKeys = 0.7;
    for (const Step& step : run.steps) {
      if (step.kind == Step::Kind::Key) {
        terminal.AdvanceClock(kBetweenKeys);
        terminal.TypeKeys(step.text);
      }
      for (char c : step.kind == Step::Kind::Text ? step.text : std::string()) {
        terminal.AdvanceClock(kBetweenKeys);
        terminal.TypeKeys(std::string(1, c));
      }
    }
    Console console(terminal);
    CapturedPrinterPort printer;
    std::string ending = "returned";
    try {
      if (run.program == Program::Roster) {
        RunRosterProgram(console, ProgramOptions{folder.Path(), {folder.Path()}, &printer});
      } else {
        RunCommentsProgram(console, ProgramOptions{folder.Path(), {folder.Path()}, &printer});
      }
    } catch (const ScriptExhausted&) {
      ending = "waiting for a key";
    } catch (const ProgramExited& exited) {
      ending = "exit " + std::to_string(exited.status);
    } catch (const ProgramHandedOver& handOver) {
      ending = "hand-over to " + fs::path(handOver.path).filename().string();
    }
    WriteScreens(out, terminal.PresentedHistory());
    for (const HeadlessTerminal::SoundEvent& sound : terminal.Sounds()) {
      out << "sound " << sound.frequencyHz << " Hz " << sound.seconds << " s at " << sound.at << '\n';
    }
    for (std::string note : terminal.ExitNotes()) {
      for (std::size_t at; (at = note.find(folderName)) != std::string::npos;) {
        note.replace(at, folderName.size(), "FOLDER");
      }
      out << "note " << note << '\n';
    }
    out << "ended: " << ending << '\n';
    out << "--- printed\n" << Escaped(printer.Bytes());
    for (const std::string& name : kFolderFiles) {
      const fs::path path = folder / name;
      out << "--- " << name << '\n'
          << (fs::is_regular_file(path) ? Escaped(ReadFileBytes(path)) : "(not a file)\n");
    }
  }
  return out.str();
}

void CompareWithRecorded(const std::string& name, const std::string& transcript) {
  const fs::path recorded = fs::path(CLUBDEX_SESSIONS_DIR) / (name + ".txt");
  if (std::getenv("CLUBDEX_WRITE_SESSIONS") != nullptr) {
    WriteFileBytes(recorded, transcript);
    return;
  }
  const std::string expected = ReadFileBytes(recorded);
  ASSERT_FALSE(expected.empty()) << recorded << " is missing";
  if (transcript == expected) return;
  std::istringstream got(transcript), want(expected);
  std::string gotLine, wantLine;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(got, gotLine));
    const bool moreWanted = static_cast<bool>(std::getline(want, wantLine));
    if (!more && !moreWanted) break;
    ASSERT_EQ(gotLine, wantLine) << "first difference at line " << line << " of " << recorded;
  }
}

std::shared_ptr<void> HoldTheRosterFile(const fs::path& folder) {
  auto held = std::make_shared<KeyedRecordFile>(folder, RosterFileParams());
  held->Lock();
  return held;
}

std::shared_ptr<void> MakeTheCommentsFileAFolder(const fs::path& folder) {
  fs::rename(folder / "ClubdexC.Dat", folder / "comments.keep");
  fs::create_directory(folder / "ClubdexC.Dat");
  return std::shared_ptr<void>(nullptr, [folder](void*) {
    fs::remove(folder / "ClubdexC.Dat");
    fs::rename(folder / "comments.keep", folder / "ClubdexC.Dat");
  });
}

TEST(ScriptedSession, Roster) {
  const Program M = Program::Roster;
  const std::vector<ProgramRun> runs = {
      // Adds a player, meets a duplicate and an empty name, then leaves.
      {M,
       {Key(" "), Key("1"), kEnter, Text("zed, ann"), kEnter, Text("5 Elm"), kEnter,
        Key(kDownKey), Key(kPgDnKey), Text("none"), kEnter, Key("y"),
        kEnter, Text("nguyen, bao"), kEnter, Key("x"),
        kEnter, kEnter, Key("x"), kEsc, kEsc}},
      // Pages, marks, prints, finds, edits with the editing keys and saves.
      {M,
       {Key(" "), Key("2"), kEnter, Text("1"), kEnter, Key(kPgDnKey), Key(kPgDnKey),
        Key(kPgUpKey), Key("m"), Key("p"), Key("f"), Text("catcher"), kEnter, Key("u"),
        Key("f"), Text("shortstop"), kEnter, Key("x"), Key("e"), Key(kEndKey),
        Text(" 4B"), Key(kHomeKey), Key(kDelKey), Key(kInsKey), Text("Z"), Key(kLeftKey),
        Key(kRightKey), Key(kBackspaceKey), kEnter, Key(kUpKey), Key(kUpKey), Key(kEndKey),
        Text("ER"), kEnter, Key(kPgDnKey), kEnter, Key("s"), Key("q"), Key("x"), kEsc,
        Key("2"), kEnter, Text("smi"), kEnter, Key("x"), Key(kPgUpKey), kEsc, kEsc}},
      // Lists every player, purges the marked ones, and chains to the comments.
      {M,
       {Key(" "), Key("3"), kEnter, Key("x"), Key("4"), kEnter, Key("x"), Key("z"),
        Key("x"), Key("7")}},
      // Another program holds the file.
      {M, {Key("x")}, HoldTheRosterFile},
  };
  CompareWithRecorded("roster", Transcript(runs));
}

TEST(ScriptedSession, Comments) {
  const Program C = Program::Comments;
  const std::vector<ProgramRun> runs = {
      // A new player's comments, and more on a stored one.
      {C,
       {Key(" "), Key("1"), kEnter, Text("12/14/26"), kEnter, Text("zed, ann"), kEnter,
        Text("First practice: keen, fast on the bases."), kEnter, Text("Needs a glove."),
        Key(kPgDnKey), Text("x"), kEnter, Key("y"), kEnter, Text("12/15/26"), kEnter,
        Text("nguyen, bao"), kEnter, Text("Game 3: rested."),
        kEnter, Key(kPgDnKey), kEnter, Key("y"), kEsc, kEsc}},
      // Looks up, pages, prints, finds (round to the record shown) and edits
      // the date and a line.
      {C,
       {Key(" "), Key("2"), kEnter, Text("alvarez, maria"), kEnter, Key(kPgDnKey), Key(kPgUpKey),
        Key("p"), Key("f"), Text("bunt"), kEnter, Key("x"), Key("e"), Key(kEndKey), Key(kBackspaceKey),
        Text("7"), kEnter, Key(kUpKey), Key(kInsKey), Text("Game"), kEnter, Key(kPgDnKey), kEnter,
        kEnter, Key("y"), Key("q"), Key("x"), kEsc, Key("2"), kEnter, Text("zz"), kEnter,
        Key("x"), kEsc, kEsc}},
      // Lists every record, then returns to the roster.
      {C, {Key(" "), Key("3"), kEnter, Key("9"), Key("x"), Key("4")}},
      // A data file that is a folder.
      {C, {Key("x")}, MakeTheCommentsFileAFolder},
  };
  CompareWithRecorded("comments", Transcript(runs));
}

}  // namespace
}  // namespace clubdex
