#pragma once

#include <poll.h>

#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "KeyDecoder.h"
#include "NarrowCharset.h"
#include "Terminal.h"

namespace clubdex {

// What the keyboard's waits need from the session around them.
struct WaitHooks {
  int wakeFd = -1;                     // readable once a signal has arrived
  std::function<void()> serveSignals;  // may suspend, redraw or end the program
  std::function<bool()> screenHidden;  // keys typed now would act blind
};

// The keys typed on the terminal, read here and never by curses, and the
// waits for them, for a descriptor or for time, which serve signals as they
// arrive.
class CursesKeyboard {
 public:
  // narrow is the locale's set when it is not UTF-8; it may be set later.
  CursesKeyboard(const std::optional<NarrowCharset>& narrow, WaitHooks hooks);
  CursesKeyboard(const CursesKeyboard&) = delete;
  CursesKeyboard& operator=(const CursesKeyboard&) = delete;

  PolledKey PollKey();
  void WaitForKey(double maxSeconds);
  Terminal::WaitEnd WaitForDescriptor(int fd, short events, std::string_view stopKey,
                                      double maxSeconds);
  void DiscardTypedKeys();
  void Sleep(double seconds);

 private:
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

  const std::optional<NarrowCharset>& narrow_;
  WaitHooks hooks_;
  KeyDecoder decoder_;
  std::deque<PolledKey> keys_;
};

}  // namespace clubdex
