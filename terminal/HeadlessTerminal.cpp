/*
 * A Terminal for tests: a deque of script steps (keys, pauses, signals) supplies input, a
 * simulated calendar clock kept as a day count plus seconds into the day moves only through
 * Advance, and presented screens and sounds are recorded for checking. Key reads take from the
 * front; WaitForKey uses up a pause at the front, at most maxSeconds of it, and throws
 * ScriptExhausted on an empty script; a signal step at the front is thrown as TerminationRequested
 * by the next read or wait. Only WaitForDescriptor spends real time, polling for each scripted
 * pause but at most ten seconds per poll.
 */
#include "HeadlessTerminal.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Failure.h"

namespace clubdex {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// However long the script pauses, a descriptor is not waited for longer in
// real time: a command that never ends must not hang the tests.
constexpr double kLongestRealWait = 10;

// Polls the descriptor for up to seconds of real time.
bool DescriptorReady(int fd, short events, double seconds) {
  pollfd watched{fd, events, 0};
  const double bounded = std::clamp(seconds, 0.0, kLongestRealWait);
  // Rounding up keeps a small nonzero wait from becoming a zero-timeout poll: 0.0004 s polls for 1
  // ms. The clamp turns a negative time into 0.
  const auto timeout = static_cast<int>(std::ceil(bounded * 1000));
  return poll(&watched, 1, timeout) > 0;
}

long long DayNumber(int year, int month, int day) {
  sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                 std::chrono::day{unsigned(day)}};
  // Counted from the same epoch day that Now adds back, so the two convert exactly.
  return (date - sys_days{year_month_day{std::chrono::year{2000}, std::chrono::January,
                                         std::chrono::day{1}}})
      .count();
}

}  // namespace

// pasteDecoder_ lives across Paste calls, so its paste count keeps rising and each paste gets its
// own number.
HeadlessTerminal::HeadlessTerminal() : pasteDecoder_(127, std::chrono::milliseconds(50)) {
  SetClock(2026, 12, 12, 10, 0, 0);
}

void HeadlessTerminal::TypeKeys(const std::string& key) { script_.push_back(PolledKey{key}); }

void HeadlessTerminal::TypeText(const std::string& characters) {
  for (char c : characters) script_.push_back(PolledKey{std::string(1, c)});
}

void HeadlessTerminal::TypeUtf8(std::string_view typed) {
  KeyDecoder decoder(127, std::chrono::milliseconds(50));
  const KeyDecoder::TimePoint arrival{};
  decoder.Feed(typed, arrival);
  // Reading an hour after arrival puts any unfinished sequence past the 50 ms escape delay, so it
  // is settled rather than held back.
  while (auto event = decoder.Next(arrival + std::chrono::hours(1))) {
    // Refused characters are left out of the script.
    if (!event->refused) script_.push_back(PolledKey{event->key});
  }
}

void HeadlessTerminal::Paste(std::string_view bytes) {
  // The paste's clock is its own: the whole paste arrives at once, and an
  // unfinished character at its end is given up on straight away.
  const KeyDecoder::TimePoint arrival{};
  pasteDecoder_.Feed("\x1b[200~", arrival);
  pasteDecoder_.Feed(bytes, arrival);
  pasteDecoder_.Feed("\x1b[201~", arrival);
  while (auto event = pasteDecoder_.Next(arrival + std::chrono::hours(1))) {
    script_.push_back(PolledKey{event->key, event->paste});
  }
}

void HeadlessTerminal::AdvanceClock(double seconds) { script_.push_back(ClockStep{seconds}); }

void HeadlessTerminal::RaiseSignal(int signal) { script_.push_back(SignalStep{signal}); }

void HeadlessTerminal::TakeSignal() {
  if (script_.empty()) return;
  if (auto* step = std::get_if<SignalStep>(&script_.front())) {
    const int signal = step->signal;
    script_.pop_front();
    throw TerminationRequested(signal);
  }
}

void HeadlessTerminal::SetClock(int year, int month, int day, int hour, int minute, int second,
                                int hundredths) {
  dayNumber_ = DayNumber(year, month, day);
  // For 10:00:00 and 50 hundredths this gives 36000.5.
  secondsIntoDay_ = hour * 3600 + minute * 60 + second + hundredths / 100.0;
}

void HeadlessTerminal::Advance(double seconds) {
  elapsed_ += seconds;
  secondsIntoDay_ += seconds;
  // A loop, so an advance of several days carries over each one.
  while (secondsIntoDay_ >= 86400) {
    secondsIntoDay_ -= 86400;
    ++dayNumber_;
  }
}

int HeadlessTerminal::BellCount() const {
  int count = 0;
  // The bell is recorded with frequency 0, so a StartTone at 0 Hz also counts here.
  for (const SoundEvent& sound : sounds_) count += sound.frequencyHz == 0 ? 1 : 0;
  return count;
}

bool HeadlessTerminal::KeysLeft() const {
  for (const Step& step : script_) {
    if (std::holds_alternative<PolledKey>(step)) return true;
  }
  return false;
}

void HeadlessTerminal::Present(const ScreenModel& screen) {
  presented_ = screen;
  history_.push_back(screen);
}

PolledKey HeadlessTerminal::PollKey() {
  TakeSignal();
  // A pause or anything else at the front holds back the keys behind it until a wait uses it up.
  if (script_.empty() || !std::holds_alternative<PolledKey>(script_.front())) return {};
  PolledKey key = std::get<PolledKey>(script_.front());
  script_.pop_front();
  return key;
}

// With no key to come the program would wait for ever; the test's run ends.
void HeadlessTerminal::WaitForKey(double maxSeconds) {
  if (script_.empty()) throw ScriptExhausted();
  TakeSignal();
  if (auto* step = std::get_if<ClockStep>(&script_.front())) {
    double seconds = step->seconds;
    // A pause longer than the limit is only shortened: a 5 s pause with maxSeconds 2 moves the
    // clock 2 s and leaves 3 s at the front.
    if (maxSeconds >= 0 && seconds > maxSeconds) {
      step->seconds -= maxSeconds;
      Advance(maxSeconds);
    } else {
      script_.pop_front();
      Advance(seconds);
    }
  }
}

Terminal::WaitEnd HeadlessTerminal::WaitForDescriptor(int fd, short events,
                                                      std::string_view stopKey,
                                                      double maxSeconds) {
  const bool limited = maxSeconds >= 0;
  // Checked before the script, so a descriptor already ready wins over a stop key typed ahead.
  if (DescriptorReady(fd, events, 0)) return WaitEnd::DescriptorReady;
  double waited = 0;
  for (auto step = script_.begin();;) {
    if (step == script_.end()) {
      // Nothing more is typed: only the descriptor or the time can end it.
      if (!limited && fd < 0) throw ScriptExhausted();
      const double left = limited ? maxSeconds - waited : kLongestRealWait;
      if (DescriptorReady(fd, events, left)) return WaitEnd::DescriptorReady;
      if (!limited) throw ScriptExhausted();
      Advance(left);
      return WaitEnd::TimedOut;
    }
    if (auto* key = std::get_if<PolledKey>(&*step)) {
      // Only a typed stop key ends the wait; keys ahead of it stay in the script for later reads.
      if (key->text == stopKey && key->paste == 0) {
        script_.erase(step);
        return WaitEnd::StopKeyTyped;
      }
      ++step;  // typed ahead, left for later reads
      continue;
    }
    if (auto* signal = std::get_if<SignalStep>(&*step)) {
      const int number = signal->signal;
      script_.erase(step);
      throw TerminationRequested(number);
    }
    // A pause in the typing: the descriptor has that long.
    ClockStep& pause = std::get<ClockStep>(*step);
    // For a 3 s pause with maxSeconds 2 and nothing waited yet, 2 s pass and 1 s of the pause
    // stays, and the time limit ends the wait.
    const double seconds = limited ? std::min(pause.seconds, maxSeconds - waited) : pause.seconds;
    const bool ready = DescriptorReady(fd, events, seconds);
    Advance(seconds);
    waited += seconds;
    pause.seconds -= seconds;
    if (pause.seconds <= 0) step = script_.erase(step);
    if (ready) return WaitEnd::DescriptorReady;
    if (limited && waited >= maxSeconds) return WaitEnd::TimedOut;
  }
}

void HeadlessTerminal::DiscardTypedKeys() {
  while (!script_.empty() && std::holds_alternative<PolledKey>(script_.front())) {
    script_.pop_front();
  }
}

void HeadlessTerminal::Sleep(double seconds) {
  TakeSignal();
  Advance(seconds);
}

ClockReading HeadlessTerminal::Now() {
  ClockReading reading;
  year_month_day date{sys_days{year_month_day{std::chrono::year{2000}, std::chrono::January,
                                              std::chrono::day{1}}} +
                      days{dayNumber_}};
  reading.year = int(date.year());
  reading.month = int(unsigned(date.month()));
  reading.day = int(unsigned(date.day()));
  // The small addition keeps floating-point error from losing a hundredth. For 45296.07 s: 4529607
  // hundredths, giving 12:34:56.07.
  auto hundredths = static_cast<long long>(std::floor(secondsIntoDay_ * 100 + 1e-6));
  reading.hour = static_cast<int>(hundredths / 360000);
  reading.minute = static_cast<int>(hundredths / 6000 % 60);
  reading.second = static_cast<int>(hundredths / 100 % 60);
  reading.hundredths = static_cast<int>(hundredths % 100);
  return reading;
}

void HeadlessTerminal::Bell() { sounds_.push_back({0, 0, elapsed_}); }

void HeadlessTerminal::StartTone(int frequencyHz, double seconds) {
  sounds_.push_back({frequencyHz, seconds, elapsed_});
}

int HeadlessTerminal::Exec(const std::string& path) {
  // With FailExecWith set, the error comes back as a failed exec's would; otherwise the throw ends
  // the run.
  if (execError_ != 0) return execError_;
  throw ProgramHandedOver{path};
}

void HeadlessTerminal::Exit(int status) { throw ProgramExited{status}; }

}  // namespace clubdex
