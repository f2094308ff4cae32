#include "KeyDecoder.h"

#include "KeySequences.h"
#include "PcKeys.h"

namespace clubdex {

using namespace keydecoding;

namespace {

// A paste whose end mark has not come after this much silence is taken as
// ended, so that a terminal that lost the mark cannot turn all later typing
// into pasted text.
constexpr std::chrono::seconds kPasteStall{1};

// A typed byte, or the key or sequence it begins.
Match DecodeTyped(std::string_view in, unsigned char erase) {
  const auto byte = static_cast<unsigned char>(in[0]);
  if (byte == kEsc) return DecodeEscape(in);
  if (byte >= 0x80) return DecodeUtf8(in);
  if (byte == erase) return KeyMatch(1, "\b");
  if (byte == 8 || byte == 127) return KeyMatch(1, "\x7f");
  if (byte == '\r') return KeyMatch(1, "\r");
  if (byte == 0) return KeyMatch(1, ScanKey(3));  // Ctrl+@ is Ctrl+2 on the PC
  return KeyMatch(1, std::string(1, static_cast<char>(byte)));
}

bool IsPastableCode(unsigned char code) { return code >= 32 && code != 127; }

// Between the paste marks every byte is text: characters are taken as they
// are, and control codes (line ends, Tab, Esc) and escape sequences are
// refused, so that nothing pasted can act as a key.
Match DecodePasted(std::string_view in) {
  const auto byte = static_cast<unsigned char>(in[0]);
  if (byte == kEsc) {
    if (in.starts_with(kPasteEnd)) return Mark(kPasteEnd.size(), PasteMark::End);
    if (kPasteEnd.starts_with(in)) return kPartial;
    // A sequence inside a paste never reaches past the next Esc, which may
    // begin the end mark (an X10 mouse report would take any three bytes).
    const std::size_t nextEsc = in.find(kEsc, 1);
    const Match sequence = DecodeEscape(in.substr(0, nextEsc));
    if (sequence.outcome == Outcome::Partial) {
      return nextEsc == std::string_view::npos ? kPartial : Refused(nextEsc);
    }
    // A second start mark inside a paste changes nothing.
    if (sequence.mark == PasteMark::Start) return Drop(sequence.length);
    return Refused(sequence.length);
  }
  if (byte >= 0x80) {
    Match character = DecodeUtf8(in);
    if (character.outcome != Outcome::Key || character.event.refused) return character;
    const auto code = static_cast<unsigned char>(character.event.key[0]);
    return IsPastableCode(code) ? character : Refused(character.length);
  }
  if (!IsPastableCode(byte)) return Refused(1);
  return KeyMatch(1, std::string(1, static_cast<char>(byte)));
}

}  // namespace

KeyDecoder::KeyDecoder(unsigned char eraseChar, std::chrono::milliseconds escDelay)
    // Terminals erase with ^H or ^?; anything else (or none) is taken as ^?.
    : erase_(eraseChar == 8 ? 8 : 127), escDelay_(escDelay) {}

void KeyDecoder::Feed(std::string_view bytes, TimePoint now) {
  if (bytes.empty()) return;
  EndStuckPaste(now);
  if (start_ > 4096 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
  lastArrival_ = now;
}

std::optional<KeyEvent> KeyDecoder::Next(TimePoint now) {
  if (!restOfText_.key.empty()) return NextOfText();
  while (start_ < buffer_.size()) {
    const std::string_view in = Pending();
    Match match = inPaste_ ? DecodePasted(in) : DecodeTyped(in, erase_);
    if (match.outcome == Outcome::Partial) {
      // A terminal sends a key's whole sequence in one write, so an Esc that
      // ends the input read so far is the Esc key: waiting would only make a
      // listing's single poll miss it. Longer unfinished sequences wait, and
      // so does an Esc inside a paste, which may start the paste's end mark.
      const bool loneEsc = !inPaste_ && in.size() == 1 && in[0] == kEsc;
      if (!loneEsc && now - lastArrival_ < escDelay_) return std::nullopt;
      match = inPaste_ ? Refused(in.size()) : ResolveStalled(in);
    }
    Consume(match.length);
    if (match.mark == PasteMark::Start && !inPaste_) ++pasteCount_;
    if (match.mark != PasteMark::None) inPaste_ = match.mark == PasteMark::Start;
    if (match.outcome != Outcome::Key) continue;
    if (inPaste_) match.event.paste = pasteCount_;
    return FirstOfText(std::move(match.event));
  }
  return std::nullopt;
}

KeyEvent KeyDecoder::FirstOfText(KeyEvent event) {
  if (event.key.size() < 2 || event.key[0] == '\0') return event;
  restOfText_ = event;
  restOfText_.key.erase(0, 1);
  event.key.resize(1);
  return event;
}

KeyEvent KeyDecoder::NextOfText() {
  KeyEvent event = restOfText_;
  event.key.resize(1);
  restOfText_.key.erase(0, 1);
  return event;
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (start_ == buffer_.size()) return std::nullopt;
  return lastArrival_ + escDelay_;
}

void KeyDecoder::Clear() {
  buffer_.clear();
  start_ = 0;
  restOfText_.key.clear();
}

void KeyDecoder::EndStuckPaste(TimePoint now) {
  if (inPaste_ && start_ == buffer_.size() && now - lastArrival_ >= kPasteStall) inPaste_ = false;
}

std::string_view KeyDecoder::Pending() const {
  return std::string_view(buffer_).substr(start_);
}

void KeyDecoder::Consume(std::size_t length) {
  start_ += length;
  if (start_ < buffer_.size()) return;
  buffer_.clear();
  start_ = 0;
}

}  // namespace clubdex
