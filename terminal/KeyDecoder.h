#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace clubdex {

struct KeyEvent {
  // One character (code page 437), or code 0 followed by a PC scan code. A
  // character the code page lacks comes as its nearest text (ř as r, Œ as
  // the two keys O and E; see NearestText.h).
  std::string key;
  // A typed character without a code page 437 text (€, a letter of another
  // script), or bytes that are no character at all: the key text is empty
  // and the caller sounds the bell.
  bool refused = false;
  // Which bracketed paste the key came from, counting from 1; 0 for a key
  // typed. A pasted key is a character (32-255 but 127) or refused.
  int paste = 0;
  bool operator==(const KeyEvent&) const = default;
};

// Turns the bytes a terminal sends for typed keys into PC key texts. Pure:
// the caller reads the bytes and the clock and passes both in.
class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // eraseChar is the terminal's erase character (termios VERASE): that byte
  // is Backspace and the other of ^H and ^? is Ctrl+Backspace. escDelay is how
  // long an Esc must stand alone before it counts as the Esc key.
  KeyDecoder(unsigned char eraseChar, std::chrono::milliseconds escDelay);

  // Bytes as the terminal sent them. A bracketed paste still open when
  // bytes come after a second of silence counts as ended: its end mark was
  // lost.
  void Feed(std::string_view bytes, TimePoint now);

  // The next key, if one is complete. A lone Esc at the end of the input is
  // the Esc key at once; a longer unfinished sequence is given up on (Esc,
  // Alt+key or a refused character) once escDelay has passed since its last
  // byte arrived.
  std::optional<KeyEvent> Next(TimePoint now);

  // When Next should be called again for input that is waiting for more
  // bytes; empty when nothing is waiting.
  std::optional<TimePoint> Deadline() const;

  // Forgets all undecoded input.
  void Clear();

 private:
  std::string_view Pending() const;
  void Consume(std::size_t length);
  void EndStuckPaste(TimePoint now);
  // The first character of a key text of several, the rest kept for the
  // next calls.
  KeyEvent FirstOfText(KeyEvent event);
  KeyEvent NextOfText();

  unsigned char erase_;
  std::chrono::milliseconds escDelay_;
  std::string buffer_;
  std::size_t start_ = 0;  // bytes of buffer_ before this are decoded
  TimePoint lastArrival_{};
  bool inPaste_ = false;
  int pasteCount_ = 0;
  KeyEvent restOfText_;  // characters of a nearest text not yet given
};

}  // namespace clubdex
