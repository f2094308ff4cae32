#include "CommandSignals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include "SignalDisposition.h"

namespace clubdex {

namespace {

constexpr std::array kEndingSignals{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};

// What the handler reads: a path copied in before it is armed, so that the
// handler needs nothing but unlink(2).
char temporaryPath[PATH_MAX];
std::atomic<bool> armed{false};
std::atomic<bool> watching{false};

std::array<struct sigaction, kEndingSignals.size()> savedEnding{};
struct sigaction savedFileSize {};

void OnEndingSignal(int signal) {
  if (armed.load()) ::unlink(temporaryPath);
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

CommandSignals::CommandSignals() {
  SetSignalDisposition(SIGXFSZ, SIG_IGN, &savedFileSize);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], nullptr, &savedEnding[i]);
    // A signal the caller chose to ignore stays ignored, as nohup asks.
    if (savedEnding[i].sa_handler != SIG_IGN) SetSignalDisposition(kEndingSignals[i], OnEndingSignal);
  }
  watching = true;
}

CommandSignals::~CommandSignals() {
  watching = false;
  Forget();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &savedEnding[i], nullptr);
  sigaction(SIGXFSZ, &savedFileSize, nullptr);
}

void CommandSignals::RemoveOnSignal(const std::filesystem::path& temporary) {
  if (!watching) return;
  armed = false;
  const std::string& text = temporary.native();
  if (text.size() >= sizeof temporaryPath) return;
  std::memcpy(temporaryPath, text.c_str(), text.size() + 1);
  armed = true;
}

void CommandSignals::Forget() { armed = false; }

}  // namespace clubdex
