/*
 * Reads the terminal's input bytes itself, feeds them to a KeyDecoder and queues the decoded keys
 * for PollKey and the waits. Each public entry first serves pending signals through the hooks,
 * then drains stdin without blocking, then moves decoded events into the queue, ringing the bell
 * for keys typed while the screen is hidden or refused outside a paste. The blocking waits share
 * TypeUntil, which repeats that cycle and sleeps in ppoll on the wake descriptor, stdin and an
 * optional extra descriptor. narrow_ refers to the session's charset, so one set later applies
 * from the next read.
 */
#include "CursesKeyboard.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include "CursesOutput.h"
#include "Failure.h"

namespace clubdex {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kDefaultEscDelay{50};

unsigned char ReadEraseCharacter() {
  termios settings{};
  // When the settings cannot be read, 127 is used, which is also what the decoder takes for any
  // erase byte other than 8.
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return 127;
  return settings.c_cc[VERASE];
}

// ESCDELAY in milliseconds, as ncurses itself reads it.
std::chrono::milliseconds EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscDelay;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Trailing text or an out-of-range value falls back to the default: for "75ms", strtol stops at
  // "m", so 50 ms is used.
  if (*end != '\0' || value < 0 || value > 10'000) return kDefaultEscDelay;
  return std::chrono::milliseconds(value);
}

SteadyClock::time_point SecondsFromNow(double seconds) {
  return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double>(seconds));
}

double SecondsUntil(SteadyClock::time_point then) {
  return std::chrono::duration<double>(then - SteadyClock::now()).count();
}

}  // namespace

CursesKeyboard::CursesKeyboard(const std::optional<NarrowCharset>& narrow, WaitHooks hooks)
    : narrow_(narrow),
      hooks_(std::move(hooks)),
      decoder_(ReadEraseCharacter(), EscDelayFromEnvironment()) {}

PolledKey CursesKeyboard::PollKey() {
  hooks_.serveSignals();
  ReadTypedBytes();
  DecodeKeys();
  // Never blocks: with nothing queued an empty PolledKey is returned.
  if (keys_.empty()) return {};
  PolledKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void CursesKeyboard::WaitForKey(double maxSeconds) {
  TypeUntil(maxSeconds, {-1, 0, 0}, [this] { return !keys_.empty(); });
}

Terminal::WaitEnd CursesKeyboard::WaitForDescriptor(int fd, short events,
                                                    std::string_view stopKey,
                                                    double maxSeconds) {
  using WaitEnd = Terminal::WaitEnd;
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

void CursesKeyboard::DiscardTypedKeys() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  decoder_.Clear();
  keys_.clear();
}

void CursesKeyboard::Sleep(double seconds) {
  const auto end = SecondsFromNow(seconds);
  for (;;) {
    hooks_.serveSignals();
    const double wait = SecondsUntil(end);
    if (wait <= 0) return;
    WaitForEvent(wait, false);
  }
}

void CursesKeyboard::ReadTypedBytes() {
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
    // A short read means the input is drained; a full 4096-byte read loops again in case more is
    // waiting.
    if (static_cast<std::size_t>(count) < sizeof bytes) return;
  }
}

void CursesKeyboard::DecodeKeys() {
  // One time for the whole pass, so every event is judged against the same moment.
  const auto now = SteadyClock::now();
  bool belled = false;
  while (auto event = decoder_.Next(now)) {
    if (hooks_.screenHidden()) {
      // Keys typed while the screen cannot be seen would act blind.
      if (!belled) RingBell();
      // However many keys are dropped in this pass, the bell rings once.
      belled = true;
    } else if (event->refused && event->paste == 0) {
      // What a paste loses is the console's to drop, with one bell per paste.
      RingBell();
    } else {
      keys_.push_back({std::move(event->key), event->paste});
    }
  }
}

bool CursesKeyboard::TakeKey(std::string_view key) {
  // Only a typed key stops a job: a paste holds no Esc that acts.
  const auto found = std::find(keys_.begin(), keys_.end(), PolledKey{std::string(key), 0});
  if (found == keys_.end()) return false;
  keys_.erase(found);
  return true;
}

void CursesKeyboard::TypeUntil(double maxSeconds, pollfd extra,
                               const std::function<bool()>& done) {
  const bool forever = maxSeconds < 0;
  const auto end = SecondsFromNow(forever ? 0 : maxSeconds);
  for (;;) {
    hooks_.serveSignals();
    ReadTypedBytes();
    DecodeKeys();
    if (done()) return;
    double wait = forever ? -1 : SecondsUntil(end);
    if (!forever && wait <= 0) return;
    // A key sequence still arriving is settled at the decoder's deadline.
    if (auto deadline = decoder_.Deadline()) {
      // A deadline already past gives a zero wait rather than a negative one, which WaitForEvent
      // would take as waiting without limit.
      const double untilDeadline = std::max(0.0, SecondsUntil(*deadline));
      wait = forever ? untilDeadline : std::min(wait, untilDeadline);
    }
    WaitForEvent(wait, true, extra);
  }
}

void CursesKeyboard::WaitForEvent(double seconds, bool typing, pollfd extra) {
  // A descriptor of -1 is ignored by ppoll, so during Sleep typed input does not wake it: only the
  // wake descriptor or the time does.
  pollfd watched[3] = {{hooks_.wakeFd, POLLIN, 0}, {typing ? STDIN_FILENO : -1, POLLIN, 0}, extra};
  timespec timeout{};
  timespec* limit = nullptr;
  if (seconds >= 0) {
    // For 1.25 s: 1250000000 ns, giving tv_sec 1 and tv_nsec 250000000.
    const auto nanoseconds = static_cast<long long>(seconds * 1e9);
    timeout.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    limit = &timeout;
  }
  // The result is not needed: each caller loops and checks again what woke it.
  ppoll(watched, 3, limit, nullptr);
}

}  // namespace clubdex
