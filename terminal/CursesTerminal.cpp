/*
 * Forwards each Terminal call to a single CursesSession, whose drawing and keyboard do the work.
 * An exit hook restores the active session's terminal even when std::exit is called elsewhere.
 */
#include "CursesTerminal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "CursesOutput.h"
#include "CursesSession.h"
#include "SystemClock.h"

namespace clubdex {
namespace {

// Set only after the session is built and cleared before it is destroyed, so the exit hook never
// reaches a half-made or dying session.
CursesSession* gActive = nullptr;

// A program that ends through std::exit anywhere still leaves the terminal
// as it was found.
void RestoreActiveAtExit() {
  if (gActive != nullptr) gActive->Restore();
}

}  // namespace

CursesTerminal::CursesTerminal() {
  if (gActive != nullptr) throw std::logic_error("only one CursesTerminal at a time");
  // The static local registers the hook once per process, however many terminals are made one
  // after another.
  static const bool registered = (std::atexit(RestoreActiveAtExit), true);
  (void)registered;
  session_ = std::make_unique<CursesSession>();
  gActive = session_.get();
}

CursesTerminal::~CursesTerminal() {
  gActive = nullptr;
  session_.reset();
}

void CursesTerminal::Present(const ScreenModel& screen) { session_->Drawing().Present(screen); }
PolledKey CursesTerminal::PollKey() { return session_->Keyboard().PollKey(); }
void CursesTerminal::WaitForKey(double maxSeconds) { session_->Keyboard().WaitForKey(maxSeconds); }
Terminal::WaitEnd CursesTerminal::WaitForDescriptor(int fd, short events, std::string_view stopKey,
                                                    double maxSeconds) {
  return session_->Keyboard().WaitForDescriptor(fd, events, stopKey, maxSeconds);
}
void CursesTerminal::DiscardTypedKeys() { session_->Keyboard().DiscardTypedKeys(); }
void CursesTerminal::Sleep(double seconds) { session_->Keyboard().Sleep(seconds); }
ClockReading CursesTerminal::Now() { return ReadSystemClock(); }

double CursesTerminal::MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For 5 s and 500000000 ns this gives 5.5.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void CursesTerminal::Bell() { RingBell(); }

// A terminal has no speaker to tune: every tone is the bell.
void CursesTerminal::StartTone(int, double) { RingBell(); }

int CursesTerminal::Exec(const std::string& path) { return session_->Exec(path); }

void CursesTerminal::Exit(int status) {
  session_->Restore();
  // The notes are written after Restore, so they reach the terminal in its ordinary mode rather
  // than the curses screen.
  for (const std::string& note : ExitNotes()) std::fprintf(stderr, "%s\n", note.c_str());
  std::exit(status);
}

}  // namespace clubdex
