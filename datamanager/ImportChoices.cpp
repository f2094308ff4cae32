/*
 * Lets the user set a CSV import's options on one screen before any import runs.
 * ChooseImportOptions draws the fixed texts once and then loops. On each pass ShowChoices redraws
 * rows 8 to 11 from a Choices of table indexes and flags, and a key steps or flips one of them.
 * Only Enter copies the picks into CsvOptions. kSeparators and kEncodings pair each stored value
 * with its shown text, and S and E cycle through them by table size.
 */
#include "ImportChoices.h"

#include <array>
#include <string>

#include "HelpPanel.h"
#include "KeyTexts.h"
#include "ScreenRoutines.h"

namespace clubdex {

namespace {

struct SeparatorChoice {
  char separator;
  std::string_view shown;
};
// A fresh Choices starts at index 0, so the first entry of each table is the default, and stepping
// past the last entry wraps back to it.
constexpr std::array<SeparatorChoice, 4> kSeparators{{
    {'\0', "as the header row splits: comma, semicolon or tab"},
    {',', "comma"},
    {';', "semicolon"},
    {'\t', "tab"},
}};

struct EncodingChoice {
  std::string_view encoding;
  std::string_view shown;
};
constexpr std::array<EncodingChoice, 4> kEncodings{{
    {"", "UTF-8, or UTF-16 with its byte order mark"},
    {"WINDOWS-1252", "WINDOWS-1252 (Windows, western Europe)"},
    {"ISO-8859-1", "ISO-8859-1 (Latin-1)"},
    {"CP437", "CP437 (the IBM PC's own)"},
}};

constexpr int kChoiceColumn = 8;

// The row is cleared first so that a shorter text leaves nothing of the longer one it replaces.
void ShowChoice(Console& console, int row, std::string_view label, std::string_view shown) {
  ClearRows(console, row, row, 2, 78);
  console.LocateCursor(row, kChoiceColumn);
  console.PutText(label, false);
  console.PutText(shown, true);
}

// The two size_t fields are indexes into kSeparators and kEncodings, not the values themselves.
struct Choices {
  std::size_t separator = 0;
  std::size_t encoding = 0;
  bool skipUnknown = false;
  bool nearest = false;
};

void ShowChoices(Console& console, const Choices& choices) {
  ShowChoice(console, 8, "<S>eparator:        ", kSeparators[choices.separator].shown);
  ShowChoice(console, 9, "<E>ncoding:         ", kEncodings[choices.encoding].shown);
  ShowChoice(console, 10, "<U>nknown columns:  ", choices.skipUnknown ? "left out and named" : "refused");
  ShowChoice(console, 11, "<L>etters the IBM PC set lacks:  ",
             choices.nearest ? "stored as the nearest, named" : "refused");
}

constexpr std::string_view kChoiceKeys[] = {
    "<S>            the next separator",
    "<E>            the next encoding",
    "<U>            refuse unknown columns, or leave them out",
    "<L>            refuse letters the IBM PC set lacks, or store the nearest",
    "<Enter>        import, all or nothing",
    "<Esc>          return without importing",
};

}  // namespace

bool ChooseImportOptions(Console& console, std::string_view title, std::string_view file, CsvOptions& options) {
  ClearWorkArea(console);
  ShowTitle(console, title);
  CenterText(console, 4, "From " + std::string(file.substr(0, 60)));
  CenterText(console, 14, "Press S, E, U or L to change a choice");
  CenterText(console, 15, "Press <Enter> to import, all or nothing; <Esc> to return");
  Choices choices;
  for (;;) {
    ShowChoices(console, choices);
    WaitKeyWithHelp(console, kChoiceKeys);
    const std::string& key = console.LastKey();
    if (key == kEscKey) return false;
    if (key == kEnterKey) break;
    // The modulo wraps: with four separators, index 3 and S give (3+1)%4 = 0. Any key other than
    // these six just redraws the same choices.
    if (key == "S") choices.separator = (choices.separator + 1) % kSeparators.size();
    if (key == "E") choices.encoding = (choices.encoding + 1) % kEncodings.size();
    if (key == "U") choices.skipUnknown = !choices.skipUnknown;
    if (key == "L") choices.nearest = !choices.nearest;
  }
  // Options are written only after Enter, so Esc returns false and leaves the caller's options as
  // they were.
  options.separator = kSeparators[choices.separator].separator;
  options.encoding = std::string(kEncodings[choices.encoding].encoding);
  options.skipUnknownColumns = choices.skipUnknown;
  options.transliterate = choices.nearest;
  return true;
}

}  // namespace clubdex
