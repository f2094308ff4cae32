/*
 * Screens for backing the team up and for restoring a backup in the data manager. Each asks for a
 * folder and runs the work of BackUpTeam or RestoreBackup through RunJobAndReport, which shows
 * what the work wrote to out or err. A restore accepts either a backup folder itself, recognised
 * by its BACKUP.TXT, or a folder of backups from which the user picks one by number. It goes ahead
 * only after the confirmation screen.
 */
#include "BackupScreens.h"

#include <charconv>

#include "BackupManifest.h"
#include "BackupRestore.h"
#include "JobScreens.h"
#include "PromptBox.h"
#include "ReportPages.h"
#include "ScreenRoutines.h"
#include "SuiteShell.h"
#include "TeamBackup.h"

namespace clubdex {

namespace {

constexpr std::string_view kBackUpTitle = "B A C K   U P   T H E   T E A M";
constexpr std::string_view kRestoreTitle = "R E S T O R E   A   B A C K U P";

// Only the manifest's presence is tested here; whether it checks out is left to RestoreBackup.
// Through the error_code overload, a folder that cannot be examined counts as no backup instead of
// throwing.
bool IsBackupFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::exists(folder / kBackupManifestFile, error);
}

// After a successful backup these lines follow the job's own output: a blank line, a heading, then
// one line per backup found in the folder, or "none".
std::vector<std::string> ListedBackups(const std::filesystem::path& folder) {
  std::vector<std::string> lines{"", "Backups in " + folder.string() + ":"};
  const std::vector<std::string> listed = BackupListLines(BackupsIn(folder));
  lines.insert(lines.end(), listed.begin(), listed.end());
  if (listed.empty()) lines.push_back("none");
  return lines;
}

// The backup of folder the user picks by its number in the list; nothing
// when there is none or none is picked.
std::optional<std::filesystem::path> PickBackup(Console& console, const std::filesystem::path& folder) {
  const std::vector<FoundBackup> backups = BackupsIn(folder);
  std::vector<std::string> lines;
  // The numbers shown start at 1. Each backup's line is the first line BackupListLines gives for
  // that backup alone.
  for (std::size_t at = 0; at < backups.size(); ++at) {
    lines.push_back(std::to_string(at + 1) + "  " + BackupListLines({backups[at]}).front());
  }
  if (lines.empty()) lines.push_back("No backups in " + folder.string());
  ShowReport(console, kRestoreTitle, lines);
  if (backups.empty()) return std::nullopt;
  ClearWorkArea(console);
  ShowTitle(console, kRestoreTitle);
  CenterText(console, 4, "Type the number of the backup to restore (1 - " + std::to_string(backups.size()) + ")");
  const std::string typed = AskInBox(console, "Backup number: ", " Type it and press <Enter>; <Enter> alone returns ");
  // The whole text must parse as a number from 1 to the count, so "3x", "0" or an empty line all
  // pick nothing. Each of these except the empty line is named on screen, cut to 40 characters.
  std::size_t number = 0;
  auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
  if (error != std::errc() || end != typed.data() + typed.size() || number < 1 || number > backups.size()) {
    if (!typed.empty()) ShowMessage(console, "There is no backup " + typed.substr(0, 40));
    return std::nullopt;
  }
  return backups[number - 1].folder;
}

bool ConfirmRestore(Console& console, const std::filesystem::path& backup) {
  ClearWorkArea(console);
  ShowTitle(console, kRestoreTitle);
  CenterText(console, 8, "The team's files will be replaced by those of");
  CenterText(console, 9, backup.filename().string());
  CenterText(console, 11, "The files as they are now are kept as a backup of their own first");
  constexpr std::string_view kEnterLine = "Press <Enter> to restore it";
  constexpr std::string_view kEscLine = "Press <Esc> to return to Main Menu";
  CenterText(console, 14, kEnterLine);
  CenterText(console, 15, kEscLine);
  return WaitForEnterOrEsc(console, kEnterLine, kEscLine);
}

}  // namespace

void BackUpScreen(DataManagerState& state) {
  const auto folder = AskForPath(state.console, kBackUpTitle, "Copies ClubdexM.Dat, ClubdexC.Dat and DELETED.DTA",
                                 "Type the folder to back up into, such as a USB stick's", "Folder: ");
  if (!folder) return;
  RunJobAndReport(state, kBackUpTitle, [&](std::ostream& out, std::ostream& err) {
    const int status =
        BackUpTeam(state.records.Directory(), *folder, state.console.Backend().Now(), out, err, state.records.Io());
    if (status == 0) {
      for (const std::string& line : ListedBackups(*folder)) out << line << "\n";
    }
    return status;
  });
}

void RestoreBackupScreen(DataManagerState& state) {
  auto folder = AskForPath(state.console, kRestoreTitle, "Puts the team's files back from a backup, all or none",
                           "Type the backup's folder, or the folder that holds the backups", "Folder: ");
  // A folder without BACKUP.TXT is taken as one holding backups. The pick replaces it, or leaves
  // nothing when none is picked, and then the confirmation is skipped.
  if (folder && !IsBackupFolder(*folder)) folder = PickBackup(state.console, *folder);
  if (!folder || !ConfirmRestore(state.console, *folder)) return;
  RunJobAndReport(state, kRestoreTitle, [&](std::ostream& out, std::ostream& err) {
    return RestoreBackup(state.records.Directory(), *folder, state.console.Backend().Now(), out, err,
                         state.records.Io());
  });
}

}  // namespace clubdex
