/*
 * Tables that turn terminal key sequences into PC key texts. Each NamedKey indexes a row of scan
 * codes for plain, Shift, Ctrl and Alt. The lookups for CSI numbers, CSI and SS3 letter finals,
 * and Alt+character all end in a NamedKey or a scan code. NamedKeyText or ScanKey then builds the
 * two-byte text from it.
 */
#include "PcKeys.h"

#include <iterator>
#include <string_view>

namespace clubdex::keydecoding {
namespace {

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
// kScanCodes is indexed by NamedKey, so its rows must follow the enum's order. This assertion
// checks only the count.
static_assert(std::size(kScanCodes) == kBackTab + 1);

// Keys sent as CSI number ~ (VT220), with rxvt's and the Linux console's
// extra numbers. Those two send Shift+F1-F10 as F11-F20, so F13-F20 are
// Shift+F3-F10.
struct NumberedKey {
  int number;
  NamedKey key;
  bool shifted;
};
// A number that is not listed, such as 9 or 16, makes NumberedKeyText return nothing, and
// DecodeCsi drops the sequence.
constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome, false},  {2, kIns, false},   {3, kDel, false},   {4, kEnd, false},
    {5, kPgUp, false},  {6, kPgDn, false},  {7, kHome, false},  {8, kEnd, false},
    {11, kF1, false},   {12, kF2, false},   {13, kF3, false},   {14, kF4, false},
    {15, kF5, false},   {17, kF6, false},   {18, kF7, false},   {19, kF8, false},
    {20, kF9, false},   {21, kF10, false},  {23, kF11, false},  {24, kF12, false},
    {25, kF3, true},    {26, kF4, true},    {28, kF5, true},    {29, kF6, true},
    {31, kF7, true},    {32, kF8, true},    {33, kF9, true},    {34, kF10, true},
};

struct LetterKey {
  char letter;
  NamedKey key;
};
// Matching is exact and case-sensitive. Lower-case a-d reach this table only through RxvtArrow.
constexpr LetterKey kLetterKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1},  {'Q', kF2},   {'R', kF3},    {'S', kF4},   {'Z', kBackTab},
};

struct AltRow {
  std::string_view letters;
  int firstScanCode;
};
// The letter rows of the PC keyboard: Alt+letter gives the key's scan code.
constexpr AltRow kAltRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

}  // namespace

// Building from two chars keeps the zero byte, which a C-string constructor would stop at.
std::string ScanKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

Modifiers FromXtermParameter(int parameter) {
  // Parameters 0 and 1 both mean no modifier, since a missing parameter parses as 0. Meta (8)
  // counts as Alt. For example, 6 gives bits 5, which means Shift and Ctrl.
  int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

std::string NamedKeyText(NamedKey key, Modifiers modifiers) {
  const ScanCodes& codes = kScanCodes[key];
  // A row holds one code per single modifier, so Ctrl wins over Alt and either wins over Shift.
  // For example, Ctrl+Shift+F1 gives the Ctrl code 94.
  if (modifiers.ctrl) return ScanKey(codes.ctrl);
  if (modifiers.alt) return ScanKey(codes.alt);
  return ScanKey(modifiers.shift ? codes.shift : codes.plain);
}

std::optional<std::string> NumberedKeyText(int number, Modifiers modifiers) {
  for (const NumberedKey& entry : kNumberedKeys) {
    if (entry.number != number) continue;
    // The table's shifted flag adds Shift to whatever the sequence carried, so CSI 25 ~ comes out
    // as Shift+F3.
    modifiers.shift |= entry.shifted;
    return NamedKeyText(entry.key, modifiers);
  }
  return std::nullopt;
}

std::optional<NamedKey> FindLetterKey(char letter) {
  for (const LetterKey& entry : kLetterKeys) {
    if (entry.letter == letter) return entry.key;
  }
  return std::nullopt;
}

bool IsRxvtArrow(char final) { return final >= 'a' && final <= 'd'; }
// The dereference relies on 'A' to 'D' all being in kLetterKeys. The callers check IsRxvtArrow
// first.
NamedKey RxvtArrow(char final) { return *FindLetterKey(static_cast<char>(final - 'a' + 'A')); }

std::optional<int> AltScanCode(char c) {
  // Lower case is folded, so Alt+e and Alt+E give the same code.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const AltRow& row : kAltRows) {
    auto at = row.letters.find(c);
    if (at != std::string_view::npos) return row.firstScanCode + static_cast<int>(at);
  }
  // Digits 1-9 run from 120, and then 0, - and = take 129-131, following the keyboard's top row.
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return std::nullopt;
}

}  // namespace clubdex::keydecoding
