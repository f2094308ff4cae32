#pragma once

#include <optional>
#include <string>

// The PC keyboard's keys as the key decoder names them: scan codes for the
// keys without a character, with Shift, Ctrl or Alt, and which key each
// terminal sequence stands for.
namespace clubdex::keydecoding {

// The key text of a key without a character: code 0, then the scan code.
std::string ScanKey(int scanCode);

enum NamedKey {
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kBackTab,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
Modifiers FromXtermParameter(int parameter);

std::string NamedKeyText(NamedKey key, Modifiers modifiers);

// The key sent as CSI number ~; nothing for a number no key sends.
std::optional<std::string> NumberedKeyText(int number, Modifiers modifiers);

// The key sent with a letter as the final byte of CSI or SS3.
std::optional<NamedKey> FindLetterKey(char letter);

// rxvt sends lower-case a-d for the arrows with a modifier.
bool IsRxvtArrow(char final);
NamedKey RxvtArrow(char final);

// The scan code of Alt and the key that types c, where the PC has one.
std::optional<int> AltScanCode(char c);

}  // namespace clubdex::keydecoding
