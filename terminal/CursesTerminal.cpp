#include "CursesTerminal.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Cp437.h"
#include "Failure.h"
#include "KeyDecoder.h"
#include "NarrowCharset.h"
#include "ScreenModel.h"
#include "SignalWatch.h"
#include "SystemClock.h"
#include "TerminalLocale.h"
#include "TerminalModes.h"
#include "TerminalRefused.h"

namespace clubdex {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kDefaultEscDelay{50};

// ---- Terminal settings -------------------------------------------------------

unsigned char ReadEraseCharacter() {
  termios settings{};
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return 127;
  return settings.c_cc[VERASE];
}

// ESCDELAY in milliseconds, as ncurses itself reads it.
std::chrono::milliseconds EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscDelay;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 10'000) return kDefaultEscDelay;
  return std::chrono::milliseconds(value);
}

// A terminfo string capability, or null when the terminal has none.
const char* Capability(const char* name) {
  char* text = tigetstr(name);
  return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

// Straight to the terminal, after what curses has already flushed.
void WriteToTerminal(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

// Everything that undoes what the program does to the terminal, written at
// once by a crash: the one place for a mode the program turns on.
std::string ResetSequences() {
  std::string bytes(kBracketedPasteOff);
  for (const char* name : {"sgr0", "op", "Se", "cnorm", "rmcup", "cnorm"}) {
    if (const char* text = Capability(name)) bytes += text;
  }
  return bytes;
}

// Ctrl+Z suspends the program as in any full-screen program: the terminal's
// suspend character stays live, while Ctrl+C and Ctrl+\ arrive as keys.
void KeepSuspendCharacter() {
  termios settings{};
  if (tcgetattr(STDOUT_FILENO, &settings) != 0) return;
  settings.c_lflag |= ISIG;
  settings.c_cc[VINTR] = _POSIX_VDISABLE;
  settings.c_cc[VQUIT] = _POSIX_VDISABLE;
  tcsetattr(STDOUT_FILENO, TCSANOW, &settings);
  def_prog_mode();
}

void WriteToTerminal(const char* text) {
  if (text != nullptr) WriteToTerminal(std::string_view(text));
}

// DECSCUSR styles.
constexpr int kSteadyBlock = 2;
constexpr int kSteadyUnderline = 4;

int CursorStyle(const CursorState& cursor) {
  const int linesCovered = cursor.stopLine - cursor.startLine + 1;
  return linesCovered >= 7 ? kSteadyBlock : kSteadyUnderline;
}

// The terminal's line-drawing character (through acsc) for a glyph.
chtype LineDrawingCharacter(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::UpperLeft: return ACS_ULCORNER;
    case LineGlyph::UpperRight: return ACS_URCORNER;
    case LineGlyph::LowerLeft: return ACS_LLCORNER;
    case LineGlyph::LowerRight: return ACS_LRCORNER;
    case LineGlyph::Horizontal: return ACS_HLINE;
    case LineGlyph::Vertical: return ACS_VLINE;
    case LineGlyph::TeeRight: return ACS_LTEE;
    case LineGlyph::TeeLeft: return ACS_RTEE;
    case LineGlyph::TeeDown: return ACS_TTEE;
    case LineGlyph::TeeUp: return ACS_BTEE;
    case LineGlyph::Cross: return ACS_PLUS;
    case LineGlyph::LightShade: return ACS_BOARD;
    case LineGlyph::DarkShade: return ACS_CKBOARD;
    case LineGlyph::Block: return ACS_BLOCK;
    case LineGlyph::ArrowUp: return ACS_UARROW;
    case LineGlyph::ArrowDown: return ACS_DARROW;
    case LineGlyph::ArrowLeft: return ACS_LARROW;
    case LineGlyph::ArrowRight: return ACS_RARROW;
    case LineGlyph::Bullet: return ACS_BULLET;
    case LineGlyph::Diamond: return ACS_DIAMOND;
    case LineGlyph::LessEqual: return ACS_LEQUAL;
    case LineGlyph::GreaterEqual: return ACS_GEQUAL;
    case LineGlyph::Pi: return ACS_PI;
    case LineGlyph::None: break;
  }
  return '?';
}

// The PC palette in curses' numbering (curses has red = 1, blue = 4).
constexpr short kCursesColors[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::string NoticeText(int columns, int rows) {
  return "Clubdex needs a terminal of at least 80 x 25 (this one is " + std::to_string(columns) +
         " x " + std::to_string(rows) + "). Please enlarge it.";
}

// Breaks the text into lines of at most width characters at blanks.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (!text.empty() && width > 0) {
    std::size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, text.size());
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

SteadyClock::time_point SecondsFromNow(double seconds) {
  return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double>(seconds));
}

double SecondsUntil(SteadyClock::time_point then) {
  return std::chrono::duration<double>(then - SteadyClock::now()).count();
}

// The type named by TERM, refused unless terminfo knows it and it can clear
// the screen and place the cursor: without those the screen would be drawn
// blind as one run-on line.
SCREEN* OpenTerminalType() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw TerminalRefused("TERM is not set; try TERM=xterm-256color");
  }
  termios modes{};
  const bool modesRead = tcgetattr(STDIN_FILENO, &modes) == 0;
  SCREEN* screen = newterm(type, stdout, stdin);
  if (screen == nullptr) {
    throw TerminalRefused(std::string("unknown terminal type '") + type +
                          "'; try TERM=xterm-256color");
  }
  if (Capability("cup") == nullptr || Capability("clear") == nullptr) {
    // Nothing has been drawn: endwin would write to the terminal, and only
    // the modes newterm set need undoing.
    delscreen(screen);
    if (modesRead) tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    throw TerminalRefused(std::string("terminal type '") + type +
                          "' cannot place the cursor; try TERM=xterm-256color");
  }
  return screen;
}

CursesTerminal::Backend* gActive = nullptr;

}  // namespace

// ---- The backend ---------------------------------------------------------------

class CursesTerminal::Backend {
 public:
  Backend();
  ~Backend();

  void Present(const ScreenModel& screen);
  PolledKey PollKey();
  void WaitForKey(double maxSeconds);
  WaitEnd WaitForDescriptor(int fd, short events, std::string_view stopKey, double maxSeconds);
  void DiscardTypedKeys();
  void Sleep(double seconds);
  void Bell();
  int Exec(const std::string& path);
  // Leaves the terminal as it was found; later calls do nothing.
  void Restore();

 private:
  void StartCurses();
  void Render(const ScreenModel& screen, const ScreenModel* previous);
  void DrawCell(int row, int column, const Cell& cell);
  short PairFor(int foreground, int background);
  void PlaceCursor(const CursorState& cursor);
  void ApplyCursorShape(const CursorState& cursor);
  void ShowTooSmallNotice();
  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }
  // Where the 80 x 25 screen starts in a bigger terminal: in its middle.
  int TopRow() const { return std::max(0, (LINES - kScreenRows) / 2); }
  int LeftColumn() const { return std::max(0, (COLS - kScreenColumns) / 2); }

  void ServiceSignals();
  void HandleResize();
  void LeaveProgramMode();
  void Suspend();
  // Back from a stop: the program's modes again and the whole screen drawn
  // anew from the model, at the terminal's present size.
  void ComeBack();
  void ReadTypedBytes();
  void DecodeKeys();
  bool TakeKey(std::string_view key);
  // Reads keys and serves signals until done() holds or maxSeconds pass (a
  // negative time: without limit), sleeping on the keyboard, the signals and
  // the extra descriptor.
  void TypeUntil(double maxSeconds, pollfd extra, const std::function<bool()>& done);
  // Sleeps until the time passes, a signal arrives, (with typing) input is
  // ready or the extra descriptor is. A negative time waits without limit.
  void WaitForEvent(double seconds, bool typing, pollfd extra = {-1, 0, 0});

  SignalWatch signals_;
  SCREEN* screen_ = nullptr;
  KeyDecoder decoder_;
  std::deque<PolledKey> keys_;
  std::optional<NarrowCharset> narrow_;  // the locale's set, when not UTF-8
  std::optional<ScreenModel> model_;  // the model last presented
  bool fullRedraw_ = true;             // the terminal does not show model_
  bool noticeShown_ = false;
  int cursorVisible_ = -1;  // as last set through curs_set; -1 unknown
  int cursorStyle_ = -1;    // as last sent with Ss; -1 unknown
  std::array<short, 16 * 8> pairs_{};
  short nextPair_ = 1;
  bool restored_ = false;
};

CursesTerminal::Backend::Backend()
    : decoder_(ReadEraseCharacter(), EscDelayFromEnvironment()) {
  narrow_ = SetUpTerminalLocale();
  StartCurses();
}

CursesTerminal::Backend::~Backend() {
  Restore();
  if (screen_ != nullptr) delscreen(screen_);
}

void CursesTerminal::Backend::StartCurses() {
  termios found{};
  const bool haveSettings = tcgetattr(STDOUT_FILENO, &found) == 0;
  screen_ = OpenTerminalType();
  if (haveSettings) signals_.SetTerminalReset(STDOUT_FILENO, ResetSequences(), found);
  // Keys are read and decoded here, never by curses: raw bytes, no signals
  // from Ctrl+C, no echo, no newline translation.
  raw();
  noecho();
  nonl();
  KeepSuspendCharacter();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors()) start_color();
  pairs_.fill(-1);
  std::fflush(stdout);
  WriteToTerminal(kBracketedPasteOn);
}

void CursesTerminal::Backend::Restore() {
  if (restored_ || screen_ == nullptr) return;
  restored_ = true;
  LeaveProgramMode();
  signals_.ForgetTerminalReset();
}

void CursesTerminal::Backend::LeaveProgramMode() {
  curs_set(1);
  endwin();
  WriteToTerminal(kBracketedPasteOff);
  const char* reset = Capability("Se");
  WriteToTerminal(reset);
  // Some terminals bring back the cursor's visibility from before the
  // alternate screen when leaving it; show it on the shell's screen too.
  WriteToTerminal(Capability("cnorm"));
}

// ---- Drawing -------------------------------------------------------------------

void CursesTerminal::Backend::Present(const ScreenModel& screen) {
  const ScreenModel* previous = model_ && !fullRedraw_ ? &*model_ : nullptr;
  if (TooSmall()) {
    fullRedraw_ = true;
    if (!noticeShown_) ShowTooSmallNotice();
  } else {
    Render(screen, previous);
  }
  model_ = screen;
}

void CursesTerminal::Backend::Render(const ScreenModel& screen, const ScreenModel* previous) {
  if (previous == nullptr) {
    erase();
    clearok(curscr, TRUE);
  }
  bool changed = previous == nullptr || previous->Cursor() != screen.Cursor();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      if (previous != nullptr && previous->At(row, column) == cell) continue;
      DrawCell(row, column, cell);
      changed = true;
    }
  }
  fullRedraw_ = false;
  noticeShown_ = false;
  if (!changed) return;
  PlaceCursor(screen.Cursor());
  refresh();
  ApplyCursorShape(screen.Cursor());
}

void CursesTerminal::Backend::DrawCell(int row, int column, const Cell& cell) {
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.code)), L'\0'};
  std::optional<LineGlyph> line;
  if (narrow_) {
    const NarrowGlyph narrow = narrow_->Glyph(cell.code);
    if (narrow.line != LineGlyph::None) line = narrow.line;
    glyph[0] = static_cast<wchar_t>(narrow.character);
  }
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (has_colors()) {
    pair = PairFor(cell.foreground, cell.background);
    // Without 16 colours, bright foregrounds are the dark ones in bold.
    if (cell.foreground >= 8 && COLORS < 16) attributes |= A_BOLD;
  } else if (cell.background != 0) {
    attributes |= A_REVERSE;
  }
  // The bottom right cell reports an error (the cursor cannot move past it)
  // but is drawn all the same.
  if (line) {
    mvaddch(TopRow() + row - 1, LeftColumn() + column - 1,
            LineDrawingCharacter(*line) | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
    return;
  }
  cchar_t character;
  setcchar(&character, glyph, attributes, pair, nullptr);
  mvadd_wch(TopRow() + row - 1, LeftColumn() + column - 1, &character);
}

short CursesTerminal::Backend::PairFor(int foreground, int background) {
  foreground &= 15;
  background &= 7;
  short& pair = pairs_[foreground * 8 + background];
  if (pair >= 0) return pair;
  if (nextPair_ >= COLOR_PAIRS) return 0;
  short curses = kCursesColors[foreground & 7];
  if (foreground >= 8 && COLORS >= 16) curses = static_cast<short>(curses + 8);
  init_pair(nextPair_, curses, kCursesColors[background]);
  pair = nextPair_++;
  return pair;
}

void CursesTerminal::Backend::PlaceCursor(const CursorState& cursor) {
  const int visible = cursor.visible ? 1 : 0;
  // A hidden cursor is left wherever the last update put it, which saves a
  // cursor motion on every tick of the clock.
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) move(TopRow() + cursor.row - 1, LeftColumn() + cursor.column - 1);
  if (visible != cursorVisible_) {
    curs_set(visible);
    cursorVisible_ = visible;
  }
}

// Through the terminal's DECSCUSR string (Ss), when it has one.
void CursesTerminal::Backend::ApplyCursorShape(const CursorState& cursor) {
  const int style = CursorStyle(cursor);
  if (style == cursorStyle_) return;
  const char* setShape = Capability("Ss");
  if (setShape == nullptr) return;
  WriteToTerminal(tiparm(setShape, style));
  cursorStyle_ = style;
}

void CursesTerminal::Backend::ShowTooSmallNotice() {
  erase();
  clearok(curscr, TRUE);
  const auto lines = WrapWords(NoticeText(COLS, LINES), static_cast<std::size_t>(COLS));
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
    mvaddstr(row, 0, lines[row].c_str());
  }
  curs_set(0);
  cursorVisible_ = 0;
  refresh();
  noticeShown_ = true;
}

// ---- Signals and input -------------------------------------------------------------

void CursesTerminal::Backend::ServiceSignals() {
  signals_.DrainWakeUps();
  if (const int signal = signals_.TerminationSignal()) throw TerminationRequested(signal);
  if (signals_.TakeSuspend()) Suspend();
  // A stop from outside (SIGSTOP) left the screen to whoever wrote on it.
  if (signals_.TakeContinued()) ComeBack();
  if (signals_.TakeResize()) HandleResize();
}

void CursesTerminal::Backend::Suspend() {
  LeaveProgramMode();
  std::fflush(stdout);
  signals_.StopUntilContinued();
  signals_.TakeContinued();
  ComeBack();
}

void CursesTerminal::Backend::ComeBack() {
  reset_prog_mode();
  WriteToTerminal(kBracketedPasteOn);
  cursorVisible_ = -1;
  cursorStyle_ = -1;
  noticeShown_ = false;
  HandleResize();
}

void CursesTerminal::Backend::HandleResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  fullRedraw_ = true;
  if (TooSmall()) {
    ShowTooSmallNotice();
  } else if (model_) {
    Render(*model_, nullptr);
  }
}

void CursesTerminal::Backend::ReadTypedBytes() {
  char bytes[4096];
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // End of input or a read error: the terminal has gone away.
    if (count <= 0) throw TerminationRequested(SIGHUP);
    const std::string_view typed(bytes, static_cast<std::size_t>(count));
    decoder_.Feed(narrow_ ? narrow_->ToUtf8(typed) : typed, SteadyClock::now());
    if (static_cast<std::size_t>(count) < sizeof bytes) return;
  }
}

void CursesTerminal::Backend::DecodeKeys() {
  const auto now = SteadyClock::now();
  bool belled = false;
  while (auto event = decoder_.Next(now)) {
    if (TooSmall()) {
      // Keys typed while the screen cannot be seen would act blind.
      if (!belled) Bell();
      belled = true;
    } else if (event->refused && event->paste == 0) {
      // What a paste loses is the console's to drop, with one bell per paste.
      Bell();
    } else {
      keys_.push_back({std::move(event->key), event->paste});
    }
  }
}

void CursesTerminal::Backend::WaitForEvent(double seconds, bool typing, pollfd extra) {
  pollfd watched[3] = {
      {signals_.WakeFd(), POLLIN, 0}, {typing ? STDIN_FILENO : -1, POLLIN, 0}, extra};
  timespec timeout{};
  timespec* limit = nullptr;
  if (seconds >= 0) {
    const auto nanoseconds = static_cast<long long>(seconds * 1e9);
    timeout.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    limit = &timeout;
  }
  ppoll(watched, 3, limit, nullptr);
}

PolledKey CursesTerminal::Backend::PollKey() {
  ServiceSignals();
  ReadTypedBytes();
  DecodeKeys();
  if (keys_.empty()) return {};
  PolledKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void CursesTerminal::Backend::WaitForKey(double maxSeconds) {
  TypeUntil(maxSeconds, {-1, 0, 0}, [this] { return !keys_.empty(); });
}

bool CursesTerminal::Backend::TakeKey(std::string_view key) {
  // Only a typed key stops a job: a paste holds no Esc that acts.
  const auto found = std::find(keys_.begin(), keys_.end(), PolledKey{std::string(key), 0});
  if (found == keys_.end()) return false;
  keys_.erase(found);
  return true;
}

Terminal::WaitEnd CursesTerminal::Backend::WaitForDescriptor(int fd, short events,
                                                             std::string_view stopKey,
                                                             double maxSeconds) {
  WaitEnd end = WaitEnd::TimedOut;
  const pollfd watched{fd, events, 0};
  TypeUntil(maxSeconds, watched, [&] {
    pollfd ready = watched;
    if (TakeKey(stopKey)) {
      end = WaitEnd::StopKeyTyped;
    } else if (fd >= 0 && poll(&ready, 1, 0) > 0) {
      end = WaitEnd::DescriptorReady;
    }
    return end != WaitEnd::TimedOut;
  });
  return end;
}

void CursesTerminal::Backend::TypeUntil(double maxSeconds, pollfd extra,
                                        const std::function<bool()>& done) {
  const bool forever = maxSeconds < 0;
  const auto end = SecondsFromNow(forever ? 0 : maxSeconds);
  for (;;) {
    ServiceSignals();
    ReadTypedBytes();
    DecodeKeys();
    if (done()) return;
    double wait = forever ? -1 : SecondsUntil(end);
    if (!forever && wait <= 0) return;
    // A key sequence still arriving is settled at the decoder's deadline.
    if (auto deadline = decoder_.Deadline()) {
      const double untilDeadline = std::max(0.0, SecondsUntil(*deadline));
      wait = forever ? untilDeadline : std::min(wait, untilDeadline);
    }
    WaitForEvent(wait, true, extra);
  }
}

void CursesTerminal::Backend::Sleep(double seconds) {
  const auto end = SecondsFromNow(seconds);
  for (;;) {
    ServiceSignals();
    const double wait = SecondsUntil(end);
    if (wait <= 0) return;
    WaitForEvent(wait, false);
  }
}

void CursesTerminal::Backend::DiscardTypedKeys() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  decoder_.Clear();
  keys_.clear();
}

void CursesTerminal::Backend::Bell() { beep(); }

// ---- Hand-over -------------------------------------------------------------------

int CursesTerminal::Backend::Exec(const std::string& path) {
  // The alternate screen stays: the next program takes over what is shown
  // without the shell's screen flashing up in between.
  curs_set(1);
  reset_shell_mode();
  WriteToTerminal(kBracketedPasteOff);
  WriteToTerminal(Capability("Se"));
  std::fflush(stdout);
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char* arguments[] = {name.data(), nullptr};
  signals_.DefaultsForExec();
  execv(path.c_str(), arguments);

  const int error = errno;
  signals_.AfterFailedExec();
  reset_prog_mode();
  WriteToTerminal(kBracketedPasteOn);
  cursorVisible_ = -1;
  cursorStyle_ = -1;
  fullRedraw_ = true;
  if (model_) Present(ScreenModel(*model_));
  return error;
}

// ---- CursesTerminal ----------------------------------------------------------------

namespace {

// A program that ends through std::exit anywhere still leaves the terminal
// as it was found.
void RestoreActiveAtExit() {
  if (gActive != nullptr) gActive->Restore();
}

}  // namespace

CursesTerminal::CursesTerminal() {
  if (gActive != nullptr) throw std::logic_error("only one CursesTerminal at a time");
  static const bool registered = (std::atexit(RestoreActiveAtExit), true);
  (void)registered;
  backend_ = std::make_unique<Backend>();
  gActive = backend_.get();
}

CursesTerminal::~CursesTerminal() {
  gActive = nullptr;
  backend_.reset();
}

void CursesTerminal::Present(const ScreenModel& screen) { backend_->Present(screen); }
PolledKey CursesTerminal::PollKey() { return backend_->PollKey(); }
void CursesTerminal::WaitForKey(double maxSeconds) { backend_->WaitForKey(maxSeconds); }
Terminal::WaitEnd CursesTerminal::WaitForDescriptor(int fd, short events, std::string_view stopKey,
                                                    double maxSeconds) {
  return backend_->WaitForDescriptor(fd, events, stopKey, maxSeconds);
}
void CursesTerminal::DiscardTypedKeys() { backend_->DiscardTypedKeys(); }
void CursesTerminal::Sleep(double seconds) { backend_->Sleep(seconds); }
ClockReading CursesTerminal::Now() { return ReadSystemClock(); }

double CursesTerminal::MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void CursesTerminal::Bell() { backend_->Bell(); }

// A terminal has no speaker to tune: every tone is the bell.
void CursesTerminal::StartTone(int, double) { backend_->Bell(); }

int CursesTerminal::Exec(const std::string& path) { return backend_->Exec(path); }

void CursesTerminal::Exit(int status) {
  backend_->Restore();
  for (const std::string& note : ExitNotes()) std::fprintf(stderr, "%s\n", note.c_str());
  std::exit(status);
}

}  // namespace clubdex
