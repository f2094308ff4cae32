#pragma once

// Runs a built program in a real pseudo-terminal and reads what a person would
// see, through libvterm. A test typically does:
//
//   TempDir dir;                                  // the program's data folder
//   PtySession s({.program = CLUBDEX_BIN_DIR "/ClubdexM", .workDir = dir.Path()});
//   ASSERT_TRUE(s.WaitForRow(18, "records"));     // waits pump the terminal
//   s.Send("1");                                  // or Keys::PgDn, Keys::Alt('x')
//   ASSERT_TRUE(s.WaitForText("Add"));
//   EXPECT_EQ(s.Text(5, 38, 5), "SMITH");         // rows and columns count from 1
//   s.Send(Keys::Esc);
//   EXPECT_EQ(s.WaitForExit(), ExitStatus::Exited(0));
//
// Waits return as soon as their condition holds and fail with a dump of the
// screen. Nothing happens in the background: the terminal is only read inside
// the waits, PumpFor, Send and WaitForExit.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileSupport.h"

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace clubdex::e2e {

using Millis = std::chrono::milliseconds;
inline constexpr Millis kDefaultWait{5000};

// The bytes xterm sends for each key. Cursor keys are given in their normal
// form; Send turns them into the ESC O form while the program has switched the
// terminal to application cursor keys, as xterm does.
namespace Keys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view ShiftTab = "\x1b[Z";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view CtrlBackspace = "\x08";
inline constexpr std::string_view CtrlC = "\x03";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view Ins = "\x1b[2~";
inline constexpr std::string_view Del = "\x1b[3~";
inline constexpr std::string_view PgUp = "\x1b[5~";
inline constexpr std::string_view PgDn = "\x1b[6~";
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view F2 = "\x1bOQ";
inline constexpr std::string_view F3 = "\x1bOR";
inline constexpr std::string_view F4 = "\x1bOS";
inline constexpr std::string_view F5 = "\x1b[15~";
inline constexpr std::string_view F6 = "\x1b[17~";
inline constexpr std::string_view F7 = "\x1b[18~";
inline constexpr std::string_view F8 = "\x1b[19~";
inline constexpr std::string_view F9 = "\x1b[20~";
inline constexpr std::string_view F10 = "\x1b[21~";
inline constexpr std::string_view AltF2 = "\x1b[1;3Q";

inline std::string Alt(char key) { return std::string{'\x1b', key}; }
inline std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1f)); }
}  // namespace Keys

struct CursorState {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = true;
  int shape = 1;  // VTERM_PROP_CURSORSHAPE_BLOCK, _UNDERLINE or _BAR_LEFT

  friend bool operator==(const CursorState&, const CursorState&) = default;
};
std::ostream& operator<<(std::ostream& out, const CursorState& cursor);

// One colour of a cell. The terminal's default colours count as palette 7 on
// palette 0, the PC's normal colours, and are drawn in exactly those RGB values.
struct CellColor {
  bool isDefault = false;
  int index = -1;  // palette index, -1 for a direct RGB colour
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct CellColors {
  CellColor fg, bg;
  bool reverse = false;
  bool bold = false;
  bool blink = false;

  // The colours as seen, reverse video applied.
  const CellColor& ShownFg() const { return reverse ? bg : fg; }
  const CellColor& ShownBg() const { return reverse ? fg : bg; }
};

struct ExitStatus {
  enum class Kind { Running, Exited, Signaled };
  Kind kind = Kind::Running;
  int code = 0;  // exit code, or the signal number

  static ExitStatus Exited(int code) { return {Kind::Exited, code}; }
  static ExitStatus Signaled(int signal) { return {Kind::Signaled, signal}; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

struct PtyOptions {
  std::string program{};  // a path; PATH is not searched
  std::vector<std::string> args{};
  std::filesystem::path workDir{};
  // Added to (or replacing) TERM, LANG, LC_ALL, PATH and HOME.
  std::vector<std::pair<std::string, std::string>> env{};
  // Taken out of the program's environment, after env.
  std::vector<std::string> unsetEnv{};
  int rows = 25;
  int cols = 80;
  // A terminal of 8-bit characters instead of UTF-8. libvterm then shows
  // bytes 160-255 through its G1 set, not as Latin-1: check those in Raw().
  bool utf8 = true;
};

// Every session wants a data folder of its own, so the harness hands it out.
using testfiles::TempDir;

class PtySession {
 public:
  // Starts the program; throws std::runtime_error when no terminal or process
  // can be had. A program that cannot be executed ends with status 127.
  explicit PtySession(const PtyOptions& options);
  // Kills the program's process group if it still runs, and reaps it.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types raw bytes, reading the terminal meanwhile so a program that writes
  // while we write cannot block either side.
  void Send(std::string_view bytes,
            std::source_location where = std::source_location::current());
  // Changes the terminal's size; the program gets SIGWINCH.
  void Resize(int rows, int cols);

  [[nodiscard]] testing::AssertionResult WaitForText(std::string_view text,
                                                     Millis timeout = kDefaultWait);
  // Waits until row (1-based) contains text.
  [[nodiscard]] testing::AssertionResult WaitForRow(int row, std::string_view text,
                                                    Millis timeout = kDefaultWait);
  [[nodiscard]] testing::AssertionResult WaitUntil(const std::function<bool()>& condition,
                                                   std::string_view what,
                                                   Millis timeout = kDefaultWait);
  // Returns once the program has written nothing for `quiet`, counted from the
  // call at the earliest, or has closed the terminal.
  [[nodiscard]] testing::AssertionResult Settle(Millis quiet = Millis{300},
                                                Millis timeout = kDefaultWait);
  // Reads the terminal for exactly this long.
  void PumpFor(Millis duration);

  // Row row as UTF-8, every cell of it (blank cells as blanks).
  std::string Row(int row) const;
  // `cells` cells of a row from col on, as UTF-8.
  std::string Text(int row, int col, int cells) const;
  // The first code point of every cell of a row; 0 for the right half of a
  // wide character.
  std::u32string RowCodes(int row) const;
  // All rows, numbered and framed, with the cursor: for failure messages.
  std::string ScreenText() const;

  CursorState Cursor() const;
  CellColors Colors(int row, int col) const;
  bool AltScreen() const { return altScreen_; }
  int Bells() const { return bells_; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // Every byte the program has written to the terminal.
  const std::string& Raw() const { return raw_; }
  // When the program last wrote to the terminal.
  std::chrono::steady_clock::time_point LastOutputTime() const { return lastOutput_; }
  std::size_t BytesReceived() const { return raw_.size(); }

  // Waits for the program to end and reaps it. On timeout it adds a test
  // failure with the screen, at the caller's line, and returns Kind::Running.
  ExitStatus WaitForExit(Millis timeout = kDefaultWait,
                         std::source_location where = std::source_location::current());
  // Whether the program has not yet been seen to end.
  bool Running();
  void Kill(int signal = SIGTERM);
  pid_t Pid() const { return pid_; }

  // The terminal's modes as the program left them, read through the master
  // side; still readable after the program has ended.
  termios TtyModes() const;
  // The modes the terminal had before the program started.
  const termios& InitialTtyModes() const { return initialModes_; }

  // User plus system CPU time the program has used so far, to the
  // nanosecond where the scheduler's count of each thread can be read.
  double CpuSeconds() const;

 private:
  friend struct PtySessionCallbacks;

  void Service(Millis budget);
  void ReadAvailable();
  void WriteQueued();
  void Reap(bool block);
  std::string TranslateKeys(std::string_view bytes);
  testing::AssertionResult Fail(std::string_view what) const;

  int masterFd_ = -1;
  int pidFd_ = -1;
  pid_t pid_ = -1;
  ExitStatus status_;
  double cpuAtExit_ = 0;
  bool eof_ = false;
  bool slaveClosed_ = false;  // seen while the program still ran
  termios initialModes_{};

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  int rows_;
  int cols_;
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool altScreen_ = false;
  int bells_ = 0;

  std::string raw_;
  std::string outQueue_;
  std::string* capture_ = nullptr;  // takes the terminal's answers instead of outQueue_
  std::chrono::steady_clock::time_point lastOutput_;
};

}  // namespace clubdex::e2e
