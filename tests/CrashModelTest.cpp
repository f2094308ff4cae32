// Where every player must be, as a model tells, checked after each step of a
// random sequence of operations in two folders that share one roster
// through links and a third that has its own: adds, edits, marks, purges,
// imports, restores, exports and starts of either program, each killed at a
// random call or instant or failed at a random call now and then, with a
// stale journal, a FIFO or another user's link planted before some. After
// every step and a start that puts right what was cut short, each roster
// and DELETED.DTA must be as the model says before the step or after it,
// never between; every DELETED.DTA restores; no file outside the folders
// changes; no command runs past its deadline. A failing sequence is shrunk
// and printed, to become a fixed test.
//
// CLUBDEX_CRASH_STEPS and CLUBDEX_CRASH_SEED (make crash-soak) run it longer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommentsProgram.h"
#include "ExchangeCommands.h"
#include "FaultInjectingFileIo.h"
#include "PlayerExchange.h"
#include "RosterFixture.h"
#include "SuiteFiles.h"
#include "WriteSafetySupport.h"

namespace clubdex {
namespace {

namespace fs = std::filesystem;
using testing::FaultInjectingFileIo;
using testing::PlayerBytes;
using testing::ReadFileBytes;
using testing::WriteFileBytes;
using namespace testing::writesafety;

constexpr const char* kFolders[] = {"a", "b", "c"};
constexpr const char* kRestoring = "RESTORE.DTA";
constexpr double kDeadlineSeconds = 20;

enum class Kind { Add, Edit, Mark, Purge, Import, Restore, Export, StartRoster, StartComments };
enum class Fault { None, KillAtCall, FailAtCall, KillAtInstant };
enum class Plant { None, StaleJournal, Fifo, ForeignLink };

struct Operation {
  Kind kind = Kind::StartRoster;
  int folder = 0;
  std::vector<std::string> names;  // the player, or those imported
  std::string marks;               // an import's: '*' or ' ' for each name
  std::string newName;             // an edit's
  Fault fault = Fault::None;
  int call = 0;
  int error = 0;
  double instant = 0;
  Plant plant = Plant::None;
  std::string plantName;
};

std::string Describe(const Operation& op) {
  static const char* kinds[] = {"add", "edit", "mark", "purge", "import", "restore", "export", "start ClubdexM",
                                "start ClubdexC"};
  std::ostringstream text;
  text << kinds[static_cast<int>(op.kind)] << " in " << kFolders[op.folder];
  for (const std::string& name : op.names) text << " " << name;
  if (!op.newName.empty()) text << " -> " << op.newName;
  if (op.fault == Fault::KillAtCall) text << ", killed at call " << op.call;
  if (op.fault == Fault::FailAtCall) text << ", call " << op.call << " fails with errno " << op.error;
  if (op.fault == Fault::KillAtInstant) text << ", killed after " << op.instant << " s";
  if (op.plant == Plant::StaleJournal) text << ", a stale journal planted";
  if (op.plant == Plant::Fifo) text << ", a FIFO planted as " << op.plantName;
  if (op.plant == Plant::ForeignLink) text << ", another user's link planted as " << op.plantName;
  return text.str();
}

// Each place's entries: a roster's as "NAME *" or "NAME  " (with its
// mark), a DELETED.DTA's or a file being restored's by name.
using State = std::map<std::string, std::multiset<std::string>>;

std::string RosterPlace(int folder) { return folder == 2 ? "roster c" : "roster shared"; }

// The folders, with a roster shared by a and b, and one outside them that
// no command may touch.
class World {
 public:
  explicit World(const fs::path& parent, const fs::path& rosterParent) : root_(parent), rosters_(rosterParent) {
    for (const char* folder : kFolders) fs::create_directory(Folder(folder));
    fs::create_directory(rosters_.Path() / "shared");
    fs::create_directory(rosters_.Path() / "c");
    for (const char* folder : {"a", "b"}) {
      fs::create_symlink(rosters_.Path() / "shared" / kRosterDataFile, Folder(folder) / kRosterDataFile);
    }
    fs::remove(Folder("c"));
    fs::create_directory_symlink(rosters_.Path() / "c", Folder("c"));
    for (const char* folder : {"outside", "inputs", "exports"}) fs::create_directory(root_.Path() / folder);
    WriteFileBytes(root_.Path() / "outside" / "notes.txt", "the manager's notes\n");
  }

  fs::path Folder(const std::string& name) const { return root_.Path() / name; }
  fs::path Folder(int folder) const { return Folder(kFolders[folder]); }
  fs::path RosterFolder(int folder) const { return rosters_.Path() / (folder == 2 ? "c" : "shared"); }
  fs::path Inputs() const { return root_.Path() / "inputs"; }
  fs::path Exports() const { return root_.Path() / "exports"; }
  fs::path Outside() const { return root_.Path() / "outside"; }

 private:
  ScratchFolder root_;
  ScratchFolder rosters_;
};

void ReadLinesInto(const fs::path& file, std::multiset<std::string>& names) {
  if (!fs::exists(file)) return;
  const std::string lines = ReadFileBytes(file);
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find("\r\n", start);
    const std::string line = lines.substr(start, end - start);
    names.insert(line.substr(1, line.find('"', 1) - 1));
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

State ActualState(const World& world) {
  State state;
  for (int roster : {0, 2}) {
    std::multiset<std::string>& entries = state[RosterPlace(roster)];
    const fs::path file = world.RosterFolder(roster) / kRosterDataFile;
    const std::string bytes = fs::exists(file) ? ReadFileBytes(file) : "";
    for (std::size_t at = 0; at + kPlayerRecordLength <= bytes.size(); at += kPlayerRecordLength) {
      PlayerBuffer record;
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kPlayerRecordLength, record.begin());
      entries.insert(std::string(TrimTrailingBlanks(std::string_view(record.data(), kKeyLength))) +
                     (IsMarkedForDeletion(record) ? " *" : "  "));
    }
  }
  for (int folder = 0; folder < 3; ++folder) {
    ReadLinesInto(world.Folder(folder) / kDeletedFile, state[std::string("deleted ") + kFolders[folder]]);
    ReadLinesInto(world.Folder(folder) / kRestoring, state[std::string("restoring ") + kFolders[folder]]);
  }
  std::erase_if(state, [](const auto& place) { return place.second.empty(); });
  return state;
}

std::set<std::string> NamesOn(const State& state, int folder) {
  std::set<std::string> names;
  auto roster = state.find(RosterPlace(folder));
  if (roster == state.end()) return names;
  for (const std::string& entry : roster->second) names.insert(entry.substr(0, entry.size() - 2));
  return names;
}

State Without(State state) {
  std::erase_if(state, [](const auto& place) { return place.second.empty(); });
  return state;
}

// The state a finished operation leaves.
State After(State state, const Operation& op) {
  const std::string roster = RosterPlace(op.folder);
  std::multiset<std::string>& entries = state[roster];
  const std::set<std::string> names = NamesOn(state, op.folder);
  const auto find = [&](const std::string& name) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->substr(0, it->size() - 2) == name) return it;
    }
    return entries.end();
  };
  switch (op.kind) {
    case Kind::Add:
      if (!names.contains(op.names[0])) entries.insert(op.names[0] + "  ");
      break;
    case Kind::Edit:
      if (auto it = find(op.names[0]); it != entries.end() && !names.contains(op.newName)) {
        const std::string mark = it->substr(it->size() - 2);
        entries.erase(it);
        entries.insert(op.newName + mark);
      }
      break;
    case Kind::Mark:
      if (auto it = find(op.names[0]); it != entries.end()) {
        const std::string name = it->substr(0, it->size() - 2);
        entries.erase(it);
        entries.insert(name + " *");
      }
      break;
    case Kind::Purge: {
      std::multiset<std::string> kept;
      for (const std::string& entry : entries) {
        if (entry.ends_with(" *")) {
          state[std::string("deleted ") + kFolders[op.folder]].insert(entry.substr(0, entry.size() - 2));
        } else {
          kept.insert(entry);
        }
      }
      state[roster] = kept;
      break;
    }
    case Kind::Import: {
      bool clash = false;
      for (const std::string& name : op.names) clash = clash || names.contains(name);
      if (!clash) {
        for (std::size_t i = 0; i < op.names.size(); ++i) entries.insert(op.names[i] + " " + op.marks[i]);
      }
      break;
    }
    case Kind::Restore: {
      std::multiset<std::string>& restoring = state[std::string("restoring ") + kFolders[op.folder]];
      bool clash = false;
      for (const std::string& name : restoring) clash = clash || names.contains(name);
      // The file restored from is the manager's to remove once it is done.
      if (!clash) {
        for (const std::string& name : restoring) entries.insert(name + "  ");
      }
      break;
    }
    default:
      break;
  }
  return Without(state);
}

void RunOperation(const World& world, const Operation& op, FileIo& io) {
  const fs::path folder = world.Folder(op.folder);
  std::ostringstream out, err;
  const auto inRoster = [&](const std::function<void(RosterState&)>& body) {
    InRosterProgram(folder, io, [&](RosterState& state, HeadlessTerminal&) { body(state); });
  };
  const auto storeChanged = [&](RosterState& state, const std::function<bool(PlayerBuffer&)>& change) {
    PlayerBuffer record;
    const int position = state.records.FindByName(op.names[0], record);
    if (position == 0 || !change(record)) return;
    state.records.StoreInPlace(state.records.RecordNumberAt(position), record);
  };
  switch (op.kind) {
    case Kind::Add:
      inRoster([&](RosterState& state) {
        PlayerBuffer record;
        if (state.records.FindByName(op.names[0], record) != 0) return;
        const std::string bytes = PlayerBytes(op.names[0]);
        state.records.StoreNew(std::span<const char>(bytes.data(), bytes.size()));
      });
      break;
    case Kind::Edit:
      inRoster([&](RosterState& state) {
        storeChanged(state, [&](PlayerBuffer& record) {
          PlayerBuffer other;
          if (state.records.FindByName(op.newName, other) != 0) return false;
          StoreField(record, kPlayerName, op.newName);
          return true;
        });
      });
      break;
    case Kind::Mark:
      inRoster([&](RosterState& state) {
        storeChanged(state, [](PlayerBuffer& record) {
          SetDeleteMark(record, '*');
          return true;
        });
      });
      break;
    case Kind::Purge:
      PurgeAsTheProgramDoes(folder, io);
      break;
    case Kind::Import:
      ImportCsv(PlayerExchangeFormat(), folder, (world.Inputs() / (op.names[0] + ".csv")).string(), out, err, io);
      break;
    case Kind::Restore:
      RestoreDeleted(PlayerExchangeFormat(), folder, (folder / kRestoring).string(), out, err, io);
      break;
    case Kind::Export:
      ExportCsv(PlayerExchangeFormat(), folder, (world.Exports() / "roster.csv").string(), out, err, io);
      break;
    case Kind::StartRoster:
      inRoster([](RosterState&) {});
      break;
    case Kind::StartComments:
      StartCommentsProgram(folder, io);
      break;
  }
}

// Runs the operation in a child with its fault; false when it ran past the
// deadline.
bool RunChild(const World& world, const Operation& op) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      FaultInjectingFileIo io;
      if (op.fault == Fault::KillAtCall) io.KillAt(op.call);
      if (op.fault == Fault::FailAtCall) io.FailAt(op.call, op.error);
      RunOperation(world, op, io);
    } catch (...) {
    }
    ::_exit(0);
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  bool killed = false;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (op.fault == Fault::KillAtInstant && seconds >= op.instant && !killed) {
      ::kill(child, SIGKILL);
      killed = true;
    }
    if (seconds > kDeadlineSeconds) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A process killed while the file system (FUSE) was serving one of its
// calls can have that call carried out after its death; a request of our
// own queued behind it waits for it.
void SettleRequestsOfTheDead(const World& world) {
  for (int folder : {0, 2}) {
    for (const auto& entry : fs::directory_iterator(world.RosterFolder(folder))) (void)entry;
  }
}

// A start of the roster program in each roster's folder, as the next use
// would make, with nothing planted left: what was cut short is put right.
void Restart(const World& world) {
  for (int folder : {0, 2}) InRosterProgram(world.Folder(folder), FileIo::System(), [](RosterState&, HeadlessTerminal&) {});
}

fs::path PlantPath(const World& world, const Operation& op) {
  if (op.plant == Plant::StaleJournal) return world.RosterFolder(op.folder) / kPurgeJournalFile;
  if (op.plant == Plant::ForeignLink) return world.Folder(op.folder) / kCommentsDataFile;
  return (op.plantName == kDeletedFile ? world.Folder(op.folder) : world.RosterFolder(op.folder)) / op.plantName;
}

// Plants what op asks for; false when something already stands there.
bool PlantFor(const World& world, const Operation& op) {
  if (op.plant == Plant::None) return true;
  const fs::path path = PlantPath(world, op);
  if (fs::exists(fs::symlink_status(path))) return false;
  if (op.plant == Plant::StaleJournal) WriteFileBytes(path, "log-size 0\n");
  // A FAT folder holds neither FIFOs nor links; fusefat leaves an empty file
  // where it failed to make a FIFO.
  if (op.plant == Plant::Fifo) {
    if (::mkfifo(path.c_str(), 0600) == 0) return true;
    fs::remove(path);
    return false;
  }
  if (op.plant == Plant::ForeignLink) {
    return ::symlink((world.Outside() / "notes.txt").c_str(), path.c_str()) == 0 &&
           ::lchown(path.c_str(), 65534, 65534) == 0;
  }
  return true;
}

// What the outside folder and the folders' own files must stay.
std::string OutsideState(const World& world) {
  std::string text;
  for (const auto& entry : fs::directory_iterator(world.Outside())) {
    text += entry.path().filename().string() + "=" + ReadFileBytes(entry.path()) + ";";
  }
  return text;
}

// How the steps that had something to change ended.
struct Tally {
  int tookEffect = 0;
  int leftAsBefore = 0;
};

// The check of one step; an empty text when it holds.
std::string Step(const World& world, State& model, const Operation& op, Tally& tally) {
  if (op.kind == Kind::Restore) {
    // The manager sets DELETED.DTA aside as the file to restore from, unless
    // an earlier restore of it was cut short.
    const fs::path restoring = world.Folder(op.folder) / kRestoring;
    const fs::path deleted = world.Folder(op.folder) / kDeletedFile;
    if (!fs::exists(restoring) && fs::exists(deleted)) {
      fs::rename(deleted, restoring);
      const std::string from = std::string("deleted ") + kFolders[op.folder];
      model[std::string("restoring ") + kFolders[op.folder]] = model[from];
      model.erase(from);
      model = Without(model);
    }
  }
  if (op.kind == Kind::Import) {
    std::string csv = "PlayerName,Marked\r\n";
    for (std::size_t i = 0; i < op.names.size(); ++i) csv += op.names[i] + "," + (op.marks[i] == '*' ? "*" : "") + "\r\n";
    WriteFileBytes(world.Inputs() / (op.names[0] + ".csv"), csv);
  }
  const bool planted = PlantFor(world, op);
  const std::string outside = OutsideState(world);
  if (!RunChild(world, op)) return "ran past its deadline";
  SettleRequestsOfTheDead(world);
  if (planted && op.plant != Plant::None) fs::remove(PlantPath(world, op));
  try {
    Restart(world);
  } catch (const std::exception& failure) {
    return std::string("the next start failed: ") + failure.what();
  }
  if (OutsideState(world) != outside) return "a file outside the folders changed";
  for (int roster : {0, 2}) {
    for (const std::string& name : {std::string(kPurgeWorkFile), std::string(kPurgeJournalFile),
                                    std::string(kRosterDataFile) + ".new"}) {
      if (fs::exists(fs::symlink_status(world.RosterFolder(roster) / name))) {
        std::string listing;
        for (const auto& entry : fs::directory_iterator(world.RosterFolder(roster))) {
          listing += " " + entry.path().filename().string();
        }
        return name + " left after a start in " + world.RosterFolder(roster).string() + ":" + listing + "\n";
      }
    }
  }
  const State actual = ActualState(world);
  const State after = After(model, op);
  const bool refusedForThePlant = planted && op.plant == Plant::StaleJournal;
  if (actual == model || (actual == after && !refusedForThePlant)) {
    if (after != model) ++(actual == after ? tally.tookEffect : tally.leftAsBefore);
    model = actual;
    if (op.kind == Kind::Restore && actual == after) fs::remove(world.Folder(op.folder) / kRestoring);
    model = ActualState(world);
    return "";
  }
  std::ostringstream why;
  why << "the players are neither where they were nor where the step puts them:\n";
  for (const auto& [place, entries] : actual) {
    why << "  " << place << ":";
    for (const std::string& entry : entries) why << " [" << entry << "]";
    why << "\n";
  }
  why << " expected before:\n";
  for (const auto& [place, entries] : model) {
    why << "  " << place << ":";
    for (const std::string& entry : entries) why << " [" << entry << "]";
    why << "\n";
  }
  return why.str();
}

// Every DELETED.DTA restores whole into an empty folder.
std::string CheckRestorable(const World& world) {
  for (int folder = 0; folder < 3; ++folder) {
    const fs::path deleted = world.Folder(folder) / kDeletedFile;
    if (!fs::exists(deleted)) continue;
    ScratchFolder empty;
    std::ostringstream out, err;
    if (RestoreDeleted(PlayerExchangeFormat(), empty.Path(), deleted.string(), out, err) != 0) {
      return deleted.string() + " does not restore: " + err.str();
    }
  }
  return "";
}

// Random operations over what the model holds.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // onFat: this FAT driver (fusefat) refuses to lengthen a file that has
  // data, which adding a record in place does, and puts a record written in
  // place after another process renamed the file somewhere else; there,
  // players come, marked or not, only by imports, which replace the file.
  Operation Next(const State& model, bool onFat) {
    Operation op;
    op.folder = Pick(3);
    const std::vector<std::string> names = Names(model, op.folder);
    const int roll = Pick(100);
    if (onFat && (roll < 44 || names.empty())) {
      op.kind = Kind::Import;
      op.names = {NewName(), NewName()};
    } else if (roll < 18 || names.empty()) {
      op.kind = Kind::Add;
      op.names = {NewName()};
    } else if (roll < 24) {
      op.kind = Kind::Edit;
      op.names = {names[static_cast<std::size_t>(Pick(static_cast<int>(names.size())))]};
      op.newName = NewName();
    } else if (roll < 44) {
      op.kind = Kind::Mark;
      op.names = {names[static_cast<std::size_t>(Pick(static_cast<int>(names.size())))]};
    } else if (roll < 62) {
      op.kind = Kind::Purge;
    } else if (roll < 72) {
      op.kind = Kind::Import;
      const int count = 1 + Pick(3);
      for (int i = 0; i < count; ++i) op.names.push_back(NewName());
      // Now and then a name already there: the import is refused whole.
      if (Pick(5) == 0) op.names.push_back(names.front());
    } else if (roll < 80) {
      op.kind = Kind::Restore;
    } else if (roll < 86) {
      op.kind = Kind::Export;
    } else if (roll < 94) {
      op.kind = Kind::StartRoster;
    } else {
      op.kind = Kind::StartComments;
    }
    for (std::size_t i = 0; i < op.names.size() && op.kind == Kind::Import; ++i) op.marks += Pick(3) == 0 ? '*' : ' ';
    const int fault = Pick(10);
    if (fault < 3) {
      op.fault = Fault::KillAtCall;
      op.call = 1 + Pick(40);
    } else if (fault < 5) {
      op.fault = Fault::FailAtCall;
      op.call = 1 + Pick(40);
      static constexpr int kErrors[] = {ENOSPC, EIO, EPERM, EFBIG};
      op.error = kErrors[Pick(4)];
    } else if (fault < 7) {
      op.fault = Fault::KillAtInstant;
      op.instant = std::uniform_real_distribution<double>(0, 0.02)(random_);
    }
    const int plant = Pick(40);
    if (plant == 0) op.plant = Plant::StaleJournal;
    if (plant == 1) {
      op.plant = Plant::Fifo;
      static const std::string kNames[] = {kPurgeJournalFile, std::string(kPurgeJournalFile) + ".new",
                                           std::string(kRosterDataFile) + ".lock", kPurgeWorkFile, kDeletedFile};
      op.plantName = kNames[Pick(5)];
    }
    if (plant == 2 && ::geteuid() == 0) {
      op.plant = Plant::ForeignLink;
      op.kind = Kind::StartComments;
      op.plantName = kCommentsDataFile;
    }
    return op;
  }

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  std::string NewName() { return "P" + std::to_string(10000 + next_++); }
  static std::vector<std::string> Names(const State& model, int folder) {
    const std::set<std::string> names = NamesOn(model, folder);
    return {names.begin(), names.end()};
  }

  std::mt19937 random_;
  int next_ = 0;
};

struct Failed {
  std::size_t step = 0;
  std::string why;
};

// Runs ops on a new world; the first step whose check fails, if any.
std::optional<Failed> Replay(const std::vector<Operation>& ops, const fs::path& parent, const fs::path& rosterParent) {
  World world(parent, rosterParent);
  State model;
  Tally tally;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    std::string why = Step(world, model, ops[i], tally);
    if (why.empty() && (i % 25 == 24 || i + 1 == ops.size())) why = CheckRestorable(world);
    if (!why.empty()) return Failed{i, why};
  }
  return std::nullopt;
}

// Leaves out one operation at a time while the sequence still fails.
std::vector<Operation> Shrink(std::vector<Operation> ops, const fs::path& parent, const fs::path& rosterParent) {
  for (std::size_t i = ops.size(); i-- > 0;) {
    std::vector<Operation> shorter = ops;
    shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
    if (Replay(shorter, parent, rosterParent)) ops = shorter;
  }
  return ops;
}

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

void RunModel(const fs::path& parent, const fs::path& rosterParent, int steps, bool onFat = false) {
  const unsigned seed = static_cast<unsigned>(Setting("CLUBDEX_CRASH_SEED", 20261213));
  Generator generator(seed);
  World world(parent, rosterParent);
  State model;
  Tally tally;
  std::vector<Operation> ops;
  for (int i = 0; i < steps; ++i) {
    ops.push_back(generator.Next(model, onFat));
    std::string why = Step(world, model, ops.back(), tally);
    if (why.empty() && (i % 25 == 24 || i + 1 == steps)) why = CheckRestorable(world);
    if (why.empty()) continue;
    std::ostringstream report;
    report << "seed " << seed << ", step " << i + 1 << ": " << Describe(ops.back()) << "\n" << why;
    const std::vector<Operation> shrunk = Shrink(ops, parent, rosterParent);
    report << "shrunk to " << shrunk.size() << " steps:\n";
    for (const Operation& op : shrunk) report << "  " << Describe(op) << "\n";
    FAIL() << report.str();
  }
  // The faults must have stopped some steps and let others through, or the
  // run proves little.
  EXPECT_GT(tally.tookEffect, steps / 10);
  EXPECT_GT(tally.leftAsBefore, steps / 50);
  std::cout << "seed " << seed << ": " << steps << " steps, " << tally.tookEffect << " took effect, "
            << tally.leftAsBefore << " were stopped before they did\n";
}

TEST(CrashModelTest, PlayersStayWhereTheModelSaysThroughKillsFailuresAndPlantedFiles) {
  RunModel(ScratchParent(), ScratchParent(), Setting("CLUBDEX_CRASH_STEPS", 300));
}

// The rosters on a FAT stick, which has no links of its own: the team
// folders' links lead there.
TEST(CrashModelTest, OnAFatStick) {
  FatImage fat;
  if (!fat.Mounted()) GTEST_SKIP() << fat.WhyNot();
  RunModel(ScratchParent(), fat.Path(), Setting("CLUBDEX_CRASH_STEPS", 300) / 3, true);
}

}  // namespace
}  // namespace clubdex
