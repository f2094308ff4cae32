#include "KeyDecoder.h"

#include <array>
#include <utility>

#include "Cp437.h"

namespace clubdex {
namespace {

constexpr char kEsc = '\x1b';
// A sequence that runs longer than this without its final byte is garbage.
constexpr std::size_t kLongestSequence = 32;

enum class Outcome { Key, Drop, Partial };

// The bracketed paste marks: what lies between them was pasted, not typed.
enum class PasteMark { None, Start, End };
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// A paste whose end mark has not come after this much silence is taken as
// ended, so that a terminal that lost the mark cannot turn all later typing
// into pasted text.
constexpr std::chrono::seconds kPasteStall{1};

// Terminal reports in strings (OSC, DCS, APC, PM) run until BEL or ST and may
// be long; one that runs longer than this unterminated is garbage.
constexpr std::size_t kLongestString = 4096;

// The result of decoding the start of the undecoded bytes.
struct Match {
  Outcome outcome = Outcome::Partial;
  std::size_t length = 0;
  KeyEvent event;
  PasteMark mark = PasteMark::None;
};

const Match kPartial{};

Match KeyMatch(std::size_t length, std::string key) {
  return {Outcome::Key, length, {std::move(key), false}};
}
Match Refused(std::size_t length) { return {Outcome::Key, length, {"", true}}; }
Match Drop(std::size_t length) { return {Outcome::Drop, length, {}}; }
Match Mark(std::size_t length, PasteMark mark) { return {Outcome::Drop, length, {}, mark}; }

std::string ScanKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// ---- Keys without a character ------------------------------------------

enum NamedKey {
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kBackTab,
};

struct ScanCodes {
  unsigned char plain, shift, ctrl, alt;
};

// PC scan codes by NamedKey. Shift leaves the cursor and paging keys as they
// are, as on the PC keyboard.
constexpr ScanCodes kScanCodes[] = {
    {71, 71, 119, 151},  {72, 72, 141, 152},  {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157},  {79, 79, 117, 159},  {80, 80, 145, 160},   {81, 81, 118, 161},
    {82, 82, 146, 162},  {83, 83, 147, 163},  {59, 84, 94, 104},    {60, 85, 95, 105},
    {61, 86, 96, 106},   {62, 87, 97, 107},   {63, 88, 98, 108},    {64, 89, 99, 109},
    {65, 90, 100, 110},  {66, 91, 101, 111},  {67, 92, 102, 112},   {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140}, {15, 15, 148, 165},
};
static_assert(std::size(kScanCodes) == kBackTab + 1);

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
Modifiers FromXtermParameter(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

std::string NamedKeyText(NamedKey key, Modifiers modifiers) {
  const ScanCodes& codes = kScanCodes[key];
  if (modifiers.ctrl) return ScanKey(codes.ctrl);
  if (modifiers.alt) return ScanKey(codes.alt);
  return ScanKey(modifiers.shift ? codes.shift : codes.plain);
}

// Keys sent as CSI number ~ (VT220), with rxvt's and the Linux console's
// extra numbers. Those two send Shift+F1-F10 as F11-F20, so F13-F20 are
// Shift+F3-F10.
struct NumberedKey {
  int number;
  NamedKey key;
  bool shifted;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome, false},  {2, kIns, false},   {3, kDel, false},   {4, kEnd, false},
    {5, kPgUp, false},  {6, kPgDn, false},  {7, kHome, false},  {8, kEnd, false},
    {11, kF1, false},   {12, kF2, false},   {13, kF3, false},   {14, kF4, false},
    {15, kF5, false},   {17, kF6, false},   {18, kF7, false},   {19, kF8, false},
    {20, kF9, false},   {21, kF10, false},  {23, kF11, false},  {24, kF12, false},
    {25, kF3, true},    {26, kF4, true},    {28, kF5, true},    {29, kF6, true},
    {31, kF7, true},    {32, kF8, true},    {33, kF9, true},    {34, kF10, true},
};

// Keys sent with a letter as the final byte of CSI or SS3.
struct LetterKey {
  char letter;
  NamedKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1},  {'Q', kF2},   {'R', kF3},    {'S', kF4},   {'Z', kBackTab},
};

std::optional<NamedKey> FindLetterKey(char letter) {
  for (const LetterKey& entry : kLetterKeys) {
    if (entry.letter == letter) return entry.key;
  }
  return std::nullopt;
}

// rxvt sends lower-case a-d for the arrows with a modifier.
bool IsRxvtArrow(char final) { return final >= 'a' && final <= 'd'; }
NamedKey RxvtArrow(char final) { return *FindLetterKey(static_cast<char>(final - 'a' + 'A')); }

// ---- Alt+key ---------------------------------------------------------

struct AltRow {
  std::string_view letters;
  int firstScanCode;
};
// The letter rows of the PC keyboard: Alt+letter gives the key's scan code.
constexpr AltRow kAltRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

std::optional<int> AltScanCode(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const AltRow& row : kAltRows) {
    auto at = row.letters.find(c);
    if (at != std::string_view::npos) return row.firstScanCode + static_cast<int>(at);
  }
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return std::nullopt;
}

// ---- Byte-level decoding ------------------------------------------------

Match DecodeUtf8(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length;
  char32_t character;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return Refused(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= in.size()) return kPartial;
    const auto byte = static_cast<unsigned char>(in[i]);
    if ((byte & 0xC0) != 0x80) return Refused(i);
    character = (character << 6) | (byte & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = character < kSmallest[length];
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  if (overlong || surrogate || character > 0x10FFFF) return Refused(length);
  auto code = UnicodeToCp437(character);
  if (!code) return Refused(length);
  return KeyMatch(length, std::string(1, static_cast<char>(*code)));
}

// ESC followed by one more key: Alt+key, or an Esc typed just before it.
Match DecodeAlt(std::string_view in) {
  const auto next = static_cast<unsigned char>(in[1]);
  if (next < 0x20) return KeyMatch(1, std::string(1, kEsc));
  if (next >= 0x80) {
    Match character = DecodeUtf8(in.substr(1));
    if (character.outcome == Outcome::Partial) return kPartial;
    return Drop(1 + character.length);
  }
  if (auto scanCode = AltScanCode(static_cast<char>(next))) return KeyMatch(2, ScanKey(*scanCode));
  return Drop(2);
}

// Numeric parameters of a CSI sequence, "1;5" -> {1, 5}; missing ones are 0.
std::array<int, 2> ParseParameters(std::string_view text) {
  std::array<int, 2> values{};
  std::size_t index = 0;
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      if (++index == values.size()) break;
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter && values[index] < 10000) {
      values[index] = values[index] * 10 + (c - '0');
    }
  }
  return values;
}

std::optional<std::string> CsiKey(std::string_view parameters, char final) {
  const auto [first, second] = ParseParameters(parameters);
  Modifiers modifiers = FromXtermParameter(second);
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // rxvt marks Shift with $, Ctrl with ^ and both with @.
    modifiers.shift |= final == '$' || final == '@';
    modifiers.ctrl |= final == '^' || final == '@';
    for (const NumberedKey& entry : kNumberedKeys) {
      if (entry.number != first) continue;
      modifiers.shift |= entry.shifted;
      return NamedKeyText(entry.key, modifiers);
    }
    return std::nullopt;
  }
  if (IsRxvtArrow(final)) return NamedKeyText(RxvtArrow(final), {.shift = true});
  if (auto key = FindLetterKey(final)) return NamedKeyText(*key, modifiers);
  return std::nullopt;
}

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// The Linux console sends F1-F5 as ESC [ [ A to ESC [ [ E.
Match DecodeLinuxFunctionKey(std::string_view in) {
  if (in.size() < 4) return kPartial;
  const char final = in[3];
  if (final >= 'A' && final <= 'E') {
    return KeyMatch(4, NamedKeyText(static_cast<NamedKey>(kF1 + (final - 'A')), {}));
  }
  return Drop(IsFinalByte(final) ? 4 : 3);
}

// ESC [ parameters intermediates final.
Match DecodeCsi(std::string_view in) {
  if (in.size() > 2 && in[2] == '[') return DecodeLinuxFunctionKey(in);
  // An X10 mouse report: CSI M and three bytes of button and position, any
  // values, none of them a key.
  if (in.size() > 2 && in[2] == 'M') return in.size() < 6 ? kPartial : Drop(6);
  if (in.starts_with(kPasteStart)) return Mark(kPasteStart.size(), PasteMark::Start);
  if (in.starts_with(kPasteEnd)) return Mark(kPasteEnd.size(), PasteMark::End);
  std::size_t i = 2;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
  const std::string_view parameters = in.substr(2, i - 2);
  // '$' would be an intermediate byte, but rxvt ends Shift+key sequences with it.
  while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F && in[i] != '$') ++i;
  if (i >= in.size()) return i > kLongestSequence ? Drop(i) : kPartial;
  const char final = in[i];
  if (final != '$' && !IsFinalByte(final)) return Drop(i);
  // Private parameters (< = > ?) only come in reports, never from keys.
  const bool privateParameters = !parameters.empty() && parameters[0] >= 0x3C;
  if (privateParameters) return Drop(i + 1);
  if (auto key = CsiKey(parameters, final)) return KeyMatch(i + 1, *key);
  return Drop(i + 1);
}

// ESC O digits final: cursor and function keys in application mode, the
// keypad, rxvt's Ctrl+arrows and old xterms' modifier digits.
Match DecodeSs3(std::string_view in) {
  std::size_t i = 2;
  int modifierParameter = 0;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
    if (modifierParameter < 10000) modifierParameter = modifierParameter * 10 + (in[i] - '0');
    if (++i > kLongestSequence) return Drop(i);
  }
  if (i >= in.size()) return kPartial;
  const char final = in[i];
  if (!IsFinalByte(final)) return Drop(i);
  if (final == 'M') return KeyMatch(i + 1, "\r");  // keypad Enter
  // Keypad * + , - . / 0-9 are ESC O j to ESC O y.
  if (final >= 'j' && final <= 'y') {
    return KeyMatch(i + 1, std::string(1, static_cast<char>(final - 0x40)));
  }
  if (IsRxvtArrow(final)) return KeyMatch(i + 1, NamedKeyText(RxvtArrow(final), {.ctrl = true}));
  if (auto key = FindLetterKey(final)) {
    return KeyMatch(i + 1, NamedKeyText(*key, FromXtermParameter(modifierParameter)));
  }
  return Drop(i + 1);
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC) and ESC ^ (PM) open a string that
// terminals send as replies (colours, capabilities); it ends with BEL or ST
// (ESC \\). An Esc inside that is not ST ends the string and starts the next
// sequence. Alt+Shift+P arrives as ESC P too, so ESC P opens a string only
// when a parameter byte follows, as in every DCS reply.
bool OpensString(std::string_view in) {
  const char c = in[1];
  if (c == ']' || c == '_' || c == '^') return true;
  return c == 'P' && in.size() > 2 && in[2] >= 0x20 && in[2] <= 0x3F;
}

Match DecodeControlString(std::string_view in) {
  for (std::size_t i = 2; i < in.size(); ++i) {
    if (in[i] == '\a') return Drop(i + 1);
    if (in[i] != kEsc) continue;
    if (i + 1 >= in.size()) return kPartial;
    return Drop(in[i + 1] == '\\' ? i + 2 : i);
  }
  return in.size() > kLongestString ? Drop(in.size()) : kPartial;
}

Match DecodeEscape(std::string_view in) {
  if (in.size() < 2) return kPartial;
  if (in[1] == '[') return DecodeCsi(in);
  if (in[1] == 'O') return DecodeSs3(in);
  if (OpensString(in)) return DecodeControlString(in);
  return DecodeAlt(in);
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

// A sequence that stopped short: what the user most likely typed.
Match ResolveStalled(std::string_view in) {
  if (in[0] != kEsc) return Refused(in.size());  // an unfinished UTF-8 character
  const bool altKey = in.size() >= 2 && in[1] >= 0x20 && in[1] <= 0x7E;
  return altKey ? DecodeAlt(in.substr(0, 2)) : KeyMatch(1, std::string(1, kEsc));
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
  while (start_ < buffer_.size()) {
    const std::string_view in = Pending();
    const auto byte = static_cast<unsigned char>(in[0]);
    Match match;
    if (inPaste_) {
      match = DecodePasted(in);
    } else if (byte == kEsc) {
      match = DecodeEscape(in);
    } else if (byte >= 0x80) {
      match = DecodeUtf8(in);
    } else if (byte == erase_) {
      match = KeyMatch(1, "\b");
    } else if (byte == 8 || byte == 127) {
      match = KeyMatch(1, "\x7f");
    } else if (byte == '\r') {
      match = KeyMatch(1, "\r");
    } else if (byte == 0) {
      match = KeyMatch(1, ScanKey(3));  // Ctrl+@ is Ctrl+2 on the PC
    } else {
      match = KeyMatch(1, std::string(1, static_cast<char>(byte)));
    }
    if (match.outcome == Outcome::Partial) {
      // A terminal sends a key's whole sequence in one write, so an Esc that
      // ends the input read so far is the Esc key: waiting would only make a
      // listing's single poll miss it. Longer unfinished sequences wait, and
      // so does an Esc inside a paste, which may start the paste's end mark.
      const bool loneEsc = !inPaste_ && in.size() == 1 && byte == kEsc;
      if (!loneEsc && now - lastArrival_ < escDelay_) return std::nullopt;
      match = inPaste_ ? Refused(in.size()) : ResolveStalled(in);
    }
    Consume(match.length);
    if (match.mark == PasteMark::Start && !inPaste_) ++pasteCount_;
    if (match.mark != PasteMark::None) inPaste_ = match.mark == PasteMark::Start;
    if (match.outcome != Outcome::Key) continue;
    if (inPaste_) match.event.paste = pasteCount_;
    return match.event;
  }
  return std::nullopt;
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (start_ == buffer_.size()) return std::nullopt;
  return lastArrival_ + escDelay_;
}

void KeyDecoder::Clear() {
  buffer_.clear();
  start_ = 0;
}

void KeyDecoder::EndStuckPaste(TimePoint now) {
  if (inPaste_ && start_ == buffer_.size() && now - lastArrival_ >= kPasteStall) inPaste_ = false;
}

std::string_view KeyDecoder::Pending() const {
  return std::string_view(buffer_).substr(start_);
}

void KeyDecoder::Consume(std::size_t length) {
  start_ += length;
  if (start_ >= buffer_.size()) Clear();
}

}  // namespace clubdex
