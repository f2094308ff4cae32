#include "CursesSession.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "CursesOutput.h"
#include "Failure.h"
#include "TerminalLocale.h"
#include "TerminalModes.h"
#include "TerminalRefused.h"

namespace clubdex {
namespace {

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

}  // namespace

CursesSession::CursesSession()
    : keyboard_(narrow_, {signals_.WakeFd(), [this] { ServiceSignals(); },
                          [this] { return drawing_.TooSmall(); }}),
      drawing_(narrow_) {
  narrow_ = SetUpTerminalLocale();
  StartCurses();
}

CursesSession::~CursesSession() {
  Restore();
  if (screen_ != nullptr) delscreen(screen_);
}

void CursesSession::StartCurses() {
  termios found{};
  const bool haveSettings = tcgetattr(STDOUT_FILENO, &found) == 0;
  screen_ = OpenTerminalType();
  if (haveSettings) signals_.SetTerminalReset(STDOUT_FILENO, ResetSequences(), found);
  // Keys are read and decoded by the keyboard, never by curses: raw bytes,
  // no signals from Ctrl+C, no echo, no newline translation.
  raw();
  noecho();
  nonl();
  KeepSuspendCharacter();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  drawing_.StartColors();
  std::fflush(stdout);
  WriteToTerminal(kBracketedPasteOn);
}

void CursesSession::Restore() {
  if (restored_ || screen_ == nullptr) return;
  restored_ = true;
  LeaveProgramMode();
  signals_.ForgetTerminalReset();
}

void CursesSession::LeaveProgramMode() {
  curs_set(1);
  endwin();
  WriteToTerminal(kBracketedPasteOff);
  WriteToTerminal(Capability("Se"));
  // Some terminals bring back the cursor's visibility from before the
  // alternate screen when leaving it; show it on the shell's screen too.
  WriteToTerminal(Capability("cnorm"));
}

void CursesSession::ServiceSignals() {
  signals_.DrainWakeUps();
  if (const int signal = signals_.TerminationSignal()) throw TerminationRequested(signal);
  if (signals_.TakeSuspend()) Suspend();
  // A stop from outside (SIGSTOP) left the screen to whoever wrote on it.
  if (signals_.TakeContinued()) ComeBack();
  if (signals_.TakeResize()) HandleResize();
}

void CursesSession::Suspend() {
  LeaveProgramMode();
  std::fflush(stdout);
  signals_.StopUntilContinued();
  signals_.TakeContinued();
  ComeBack();
}

void CursesSession::ComeBack() {
  reset_prog_mode();
  WriteToTerminal(kBracketedPasteOn);
  drawing_.ForgetCursor();
  drawing_.ForgetNotice();
  HandleResize();
}

void CursesSession::HandleResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  drawing_.DrawAnew();
}

int CursesSession::Exec(const std::string& path) {
  LeaveForHandOver();
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char* arguments[] = {name.data(), nullptr};
  signals_.DefaultsForExec();
  execv(path.c_str(), arguments);

  const int error = errno;
  signals_.AfterFailedExec();
  BackFromFailedHandOver();
  return error;
}

void CursesSession::LeaveForHandOver() {
  // The alternate screen stays: the next program takes over what is shown
  // without the shell's screen flashing up in between.
  curs_set(1);
  reset_shell_mode();
  WriteToTerminal(kBracketedPasteOff);
  WriteToTerminal(Capability("Se"));
  std::fflush(stdout);
}

void CursesSession::BackFromFailedHandOver() {
  reset_prog_mode();
  WriteToTerminal(kBracketedPasteOn);
  drawing_.ForgetCursor();
  drawing_.PresentAgain();
}

}  // namespace clubdex
