/*
 * Builds the spreadsheet menu and the screens behind its entries. Each entry's action asks for
 * what it needs, such as a file or import options. It then runs one exchange job through
 * RunJobAndReport, which shows what the job wrote. The menu starts from MenuOverTheRoster and
 * replaces its texts and entries. The roster and comments formats are built once here and copied
 * into the lambdas that use them.
 */
#include "SpreadsheetScreens.h"

#include "CommentExchange.h"
#include "PlayerExchange.h"
#include "ExchangeCommands.h"
#include "ImportChoices.h"
#include "JobScreens.h"
#include "SuiteFiles.h"

namespace clubdex {

namespace {

constexpr std::string_view kTitle = "S P R E A D S H E E T   F I L E S";

void ExportScreen(DataManagerState& state, const ExchangeFormat& format, std::string_view about) {
  const auto file = AskForPath(state.console, kTitle, about, "Type the file to write, such as team.csv", "File: ");
  if (!file) return;
  // The success line is written to out after the job's own lines, so it ends the out part of the
  // report.
  RunJobAndReport(state, kTitle, [&](std::ostream& out, std::ostream& err) {
    const int status = ExportCsv(format, state.records.Directory(), file->string(), out, err, state.records.Io());
    if (status == 0) out << "Exported to " << file->string() << "\n";
    return status;
  });
}

void ImportScreen(DataManagerState& state, const ExchangeFormat& format, std::string_view about) {
  const auto file = AskForPath(state.console, kTitle, about, "Type the spreadsheet file (CSV) to read", "File: ");
  CsvOptions options;
  // The || stops early: with no file typed, no options screen is shown. options is filled only on
  // Enter, so Esc on either screen returns before any job runs.
  if (!file || !ChooseImportOptions(state.console, kTitle, file->string(), options)) return;
  RunJobAndReport(state, kTitle, [&](std::ostream& out, std::ostream& err) {
    return ImportCsvWith(format, state.records.Directory(), file->string(), options, out, err, state.records.Io());
  });
}

// Shared by both restore entries: one passes DELETED.DTA in the team folder, the other a file the
// user names.
void RestorePurgedFrom(DataManagerState& state, const std::filesystem::path& file) {
  RunJobAndReport(state, kTitle, [&](std::ostream& out, std::ostream& err) {
    // Restores always use the roster's format, since the records purged are players.
    return RestoreDeleted(PlayerExchangeFormat(), state.records.Directory(), file.string(), out, err,
                          state.records.Io());
  });
}

void RestorePurgedFromChosenFile(DataManagerState& state) {
  const auto file = AskForPath(state.console, kTitle, "Adds back the players purged into a copy of DELETED.DTA",
                               "Type the file that holds their lines", "File: ");
  if (file) RestorePurgedFrom(state, *file);
}

constexpr std::string_view kMenuKeys[] = {
    "1 or E         export the roster as CSV",
    "2 or X         export the comments as CSV",
    "3 or I         import players from CSV",
    "4 or M         import comments from CSV",
    "5 or R         restore purged players from DELETED.DTA",
    "6 or O         restore purged players from another file",
    "7, B or Esc    back to the Main Menu",
};

}  // namespace

MenuDefinition SpreadsheetMenu(DataManagerState& state) {
  // The base menu comes from MenuOverTheRoster; every text and entry it needs to differ in is
  // overwritten below.
  MenuDefinition menu = MenuOverTheRoster(state);
  menu.title = kTitle;
  menu.selectionLine = " Press a Selection (1 - 7 or <LETTER> of selection) ";
  menu.escLine = " Press <Esc> to return to Main Menu ";
  menu.wrongKeyMessage = "Press 1 - 7  or <LETTER> of selection";
  menu.helpLines = kMenuKeys;
  const ExchangeFormat roster = PlayerExchangeFormat();
  const ExchangeFormat comments = CommentExchangeFormat();
  // Each entry gives its row (8 to 14), its text, the digit and letter that select it as kMenuKeys
  // lists them, and an action. The lambdas hold state by reference, so state must outlive the
  // menu. The last entry is MenuAction::Back with no function.
  menu.entries = {
      {8, "1 - <E>xport the roster to a spreadsheet file", "1E", MenuAction::RunFunction,
       [&state, roster] { ExportScreen(state, roster, "Every player, in name order, as CSV"); }, {}},
      {9, "2 - e<X>port the comments to a spreadsheet file", "2X", MenuAction::RunFunction,
       [&state, comments] { ExportScreen(state, comments, "Every comment record, in name order, as CSV"); }, {}},
      {10, "3 - <I>mport players from a spreadsheet file", "3I", MenuAction::RunFunction,
       [&state, roster] { ImportScreen(state, roster, "Adds the players of a CSV file"); }, {}},
      {11, "4 - i<M>port comments from a spreadsheet file", "4M", MenuAction::RunFunction,
       [&state, comments] { ImportScreen(state, comments, "Adds the comment records of a CSV file"); }, {}},
      {12, "5 - <R>estore purged players from DELETED.DTA", "5R", MenuAction::RunFunction,
       [&state] { RestorePurgedFrom(state, state.records.Directory() / kDeletedFile); }, {}},
      {13, "6 - restore purged players from an<O>ther file", "6O", MenuAction::RunFunction,
       [&state] { RestorePurgedFromChosenFile(state); }, {}},
      {14, "7 - <B>ack to the Main Menu", "7B", MenuAction::Back, {}, {}},
  };
  return menu;
}

}  // namespace clubdex
