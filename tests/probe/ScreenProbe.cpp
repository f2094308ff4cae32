// Draws every code page 437 code through the real terminal backend, then
// waits for a key and ends: the end-to-end tests read the result through a
// terminal emulator to see exactly what a person would see.
#include "Console.h"
#include "CursesTerminal.h"
#include "ScreenRoutines.h"

int main() {
  clubdex::CursesTerminal terminal;
  clubdex::Console console(terminal);
  console.ClearScreen();
  for (int code = 0; code < 256; ++code) {
    console.LocateCursor(5 + code / 32, 1 + code % 32);  // rows 5-12
    console.PutText(std::string(1, static_cast<char>(code)), false);
  }
  console.SetColor(0, 7);
  console.LocateCursor(14, 1);
  console.PutText("reverse", false);
  console.SetColor(7, 0);
  console.LocateCursor(16, 1);
  console.PutText("ready", false);
  clubdex::WaitKey(console);
  terminal.Exit(0);
}
