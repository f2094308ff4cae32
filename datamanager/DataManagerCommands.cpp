/*
 * Command-line modes of the data manager. Each runner takes its one argument, works on the team in
 * the current folder and answers the exit status. Backup and restore read the system clock, and
 * the sheet prints through a terminal that has no keys.
 */
#include "DataManagerCommands.h"

#include "BackupRestore.h"
#include "KeylessTerminal.h"
#include "PrinterPorts.h"
#include "SheetCommand.h"
#include "SystemClock.h"
#include "TeamBackup.h"
#include "TeamContacts.h"

namespace clubdex {

namespace {

const std::filesystem::path kHere = ".";

int RunVCard(std::string_view file, const GivenOptions&, std::ostream&, std::ostream& err) {
  int cards = 0;
  return WriteContacts(kHere, file, cards, err);
}

// The sheet ignores its argument. Its printer port is set up for the current folder, and its date
// comes from the keyless terminal's clock.
int RunSheet(std::string_view, const GivenOptions&, std::ostream& out, std::ostream& err) {
  KeylessTerminal terminal;
  SystemPrinterPort port(terminal, kHere);
  Printer printer(port);
  return PrintSheet(kHere, printer, terminal.Now(), out, err);
}

int RunBackup(std::string_view folder, const GivenOptions&, std::ostream& out, std::ostream& err) {
  return BackUpTeam(kHere, std::string(folder), ReadSystemClock(), out, err);
}

int RunRestore(std::string_view folder, const GivenOptions&, std::ostream& out, std::ostream& err) {
  return RestoreBackup(kHere, std::string(folder), ReadSystemClock(), out, err);
}

}  // namespace

// In the entries that give it, the last field names the argument; it is empty for --sheet, whose
// runner takes none.
std::vector<CommandLineMode> DataManagerModes() {
  return {
      {"--vcard", "every player as a phone contact (vCard 4.0; - is standard output)", RunVCard},
      {"--sheet", "the game-day sheet to the printer (CLUBDEX_PRINTER)", RunSheet, {}, {}, ""},
      {"--backup", "copy the team's files into a new dated folder in DIR", RunBackup, {}, {},
       "DIR"},
      {"--restore-backup", "put a backup's files back, all or none",
       RunRestore, {}, {}, "BACKUP-FOLDER"},
  };
}

}  // namespace clubdex
