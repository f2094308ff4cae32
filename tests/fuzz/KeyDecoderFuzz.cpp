// The input is terminal bytes for the key decoder: its first byte says how
// they are cut into reads and whether the reads stall, the rest are the bytes.
// Whatever arrives, every key is a well-formed key text, nothing pasted can
// act as a key, every stall is resolved, and a paste always ends at its end
// mark, so the key typed after it is typed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "KeyDecoder.h"

namespace clubdex::fuzz {
namespace {

using namespace std::chrono_literals;

constexpr auto kEscDelay = 50ms;
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

std::string Shown(const KeyEvent& event) {
  std::string text = event.refused ? "refused" : "key";
  for (unsigned char code : event.key) text += " " + std::to_string(code);
  return text + " paste " + std::to_string(event.paste);
}

void CheckWellFormed(const KeyEvent& event) {
  const std::string& key = event.key;
  if (event.refused) {
    Require(key.empty(), "a refused key with a text: " + Shown(event));
  } else {
    const bool character = key.size() == 1 && key[0] != '\0';
    const bool scanKey = key.size() == 2 && key[0] == '\0';
    Require(character || scanKey, "a malformed key text: " + Shown(event));
  }
  if (event.paste != 0 && !event.refused) {
    const auto code = static_cast<unsigned char>(key[0]);
    Require(key.size() == 1 && code >= 32 && code != 127, "a pasted key that acts: " + Shown(event));
  }
}

void CheckReadsInPieces(std::string_view bytes, std::size_t piece, bool stalls) {
  KeyDecoder decoder(127, kEscDelay);
  KeyDecoder::TimePoint now{};
  int lastPaste = 0;
  auto drain = [&](KeyDecoder::TimePoint at) {
    while (auto event = decoder.Next(at)) {
      CheckWellFormed(*event);
      Require(event->paste == 0 || event->paste >= lastPaste, "paste numbers went back");
      if (event->paste != 0) lastPaste = event->paste;
    }
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.Feed(bytes.substr(at, piece), now);
    drain(now);
    if (stalls) now += kEscDelay + 10ms;
  }
  drain(now + 1h);
  Require(!decoder.Deadline().has_value(), "bytes left undecoded after every delay passed");
}

// The bytes pasted: every key between the marks is pasted, and the key typed
// after the end mark is a typed key.
void CheckPasteEnds(std::string_view bytes) {
  std::string body(bytes);
  for (std::size_t at; (at = body.find(kPasteEnd)) != std::string::npos;) body.erase(at, kPasteEnd.size());
  KeyDecoder decoder(127, kEscDelay);
  const KeyDecoder::TimePoint now{};
  decoder.Feed(std::string(kPasteStart) + body + std::string(kPasteEnd) + "x", now);
  std::optional<KeyEvent> last;
  while (auto event = decoder.Next(now)) {
    CheckWellFormed(*event);
    if (last) Require(last->paste == 1, "a key of the paste came out typed: " + Shown(*last));
    last = event;
  }
  Require(last.has_value() && *last == KeyEvent{"x", false, 0},
          "the key typed after the paste: " + (last ? Shown(*last) : std::string("none")));
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 16 + 1;
  const bool stalls = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  clubdex::fuzz::CheckReadsInPieces(bytes, piece, stalls);
  clubdex::fuzz::CheckPasteEnds(bytes);
  return 0;
}
