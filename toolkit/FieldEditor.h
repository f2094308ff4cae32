#pragma once

#include <string>

#include "Console.h"
#include "HelpPanel.h"

namespace clubdex {

// How EditField was left: Enter or Esc (0), Up, PgUp, Down or PgDn.
enum ExitKey : int {
  kExitDone = 0,
  kExitUp = 72,
  kExitPgUp = 73,
  kExitDown = 80,
  kExitPgDn = 81,
};

// How a field meets its first key. A field the user moves to takes a typed
// character as the start of a new text; a field the form puts the user in
// unasked shows the cursor after its text, and typing adds to it.
enum class FieldStart { kFirstKeyReplaces, kAtEnd };

// Edits text in place on the screen, in reverse video over width cells from
// the cursor's position. insertMode is the program's shared insert/overwrite
// flag: Ins toggles it and the choice holds for the following fields. text is
// left unchanged when the editing ends with Esc. F1 shows the form's keys
// (formKeys, those between fields) and the field's own in a help panel, and
// the editing goes on as it was. Returns the ExitKey.
int EditField(Console& console, bool& insertMode, std::string& text, int width,
              FieldStart start = FieldStart::kFirstKeyReplaces, HelpLines formKeys = {});

// The two help rows (21 and 22) that the forms show while fields are edited.
void ShowEditKeysHelp(Console& console);

}  // namespace clubdex
