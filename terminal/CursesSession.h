#pragma once

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <optional>
#include <string>

#include "CursesDrawing.h"
#include "CursesKeyboard.h"
#include "NarrowCharset.h"
#include "SignalWatch.h"

namespace clubdex {

// The program's hold on the terminal: curses started in the program's modes
// and left again, on the way out, for a stop (Ctrl+Z) and for a hand-over to
// another program; signals served as the keyboard's waits meet them, a new
// size taken on. It owns the drawing and the keyboard; like its SignalWatch,
// it is not copied.
class CursesSession {
 public:
  CursesSession();
  ~CursesSession();

  CursesDrawing& Drawing() { return drawing_; }
  CursesKeyboard& Keyboard() { return keyboard_; }

  // Replaces the process with the program at path; returns the errno when
  // it could not be started, with the screen drawn again.
  int Exec(const std::string& path);
  // Leaves the terminal as it was found; later calls do nothing.
  void Restore();

 private:
  void StartCurses();
  void LeaveProgramMode();
  void ServiceSignals();
  void Suspend();
  // Back from a stop: the program's modes again and the whole screen drawn
  // anew from the model, at the terminal's present size.
  void ComeBack();
  void HandleResize();
  void LeaveForHandOver();
  void BackFromFailedHandOver();

  SignalWatch signals_;
  std::optional<NarrowCharset> narrow_;  // the locale's set, when not UTF-8
  CursesKeyboard keyboard_;
  CursesDrawing drawing_;
  SCREEN* screen_ = nullptr;
  bool restored_ = false;
};

}  // namespace clubdex
