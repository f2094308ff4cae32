#include "KeySequences.h"

#include <array>
#include <optional>
#include <utility>

#include "Cp437.h"
#include "NearestText.h"
#include "PcKeys.h"

namespace clubdex::keydecoding {

Match KeyMatch(std::size_t length, std::string key) {
  return {Outcome::Key, length, {std::move(key), false}};
}
Match Refused(std::size_t length) { return {Outcome::Key, length, {"", true}}; }
Match Drop(std::size_t length) { return {Outcome::Drop, length, {}}; }
Match Mark(std::size_t length, PasteMark mark) { return {Outcome::Drop, length, {}, mark}; }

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
  if (auto code = UnicodeToCp437(character)) return KeyMatch(length, std::string(1, static_cast<char>(*code)));
  // Typed as the import's --transliterate stores it: ř as r, Œ as OE.
  const std::string_view nearest = NearestCodePageText(character);
  if (nearest.empty()) return Refused(length);
  return KeyMatch(length, std::string(nearest));
}

namespace {

// A sequence that runs longer than this without its final byte is garbage.
constexpr std::size_t kLongestSequence = 32;

// Terminal reports in strings (OSC, DCS, APC, PM) run until BEL or ST and may
// be long; one that runs longer than this unterminated is garbage.
constexpr std::size_t kLongestString = 4096;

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
    return NumberedKeyText(first, modifiers);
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

}  // namespace

Match DecodeEscape(std::string_view in) {
  if (in.size() < 2) return kPartial;
  if (in[1] == '[') return DecodeCsi(in);
  if (in[1] == 'O') return DecodeSs3(in);
  if (OpensString(in)) return DecodeControlString(in);
  return DecodeAlt(in);
}

Match ResolveStalled(std::string_view in) {
  if (in[0] != kEsc) return Refused(in.size());  // an unfinished UTF-8 character
  const bool altKey = in.size() >= 2 && in[1] >= 0x20 && in[1] <= 0x7E;
  return altKey ? DecodeAlt(in.substr(0, 2)) : KeyMatch(1, std::string(1, kEsc));
}

}  // namespace clubdex::keydecoding
