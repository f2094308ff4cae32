#include "RosterProgram.h"

#include "FailureReport.h"
#include "PrinterPorts.h"
#include "SuiteFiles.h"
#include "RosterMenu.h"
#include "RosterStartUp.h"

namespace clubdex {

RecordFileParams RosterFileParams() {
  return RecordFileParams{
      .fileName = kRosterDataFile,
      .dataFileName = kRosterDataFile,
      .recordLength = kPlayerRecordLength,
      .probeForm = ProbeForm::Trimmed,
      .closeAllBeforeOpen = false,
      .purgeBackupName = kPurgeBackupFile,
      .purgeWorkName = kPurgeWorkFile,
      .purgeLogName = kDeletedFile,
      .purgeJournalName = kPurgeJournalFile,
  };
}

namespace {

std::unique_ptr<PrinterPort> SystemPrinterUnlessGiven(Terminal& terminal,
                                                      const RosterOptions& options) {
  if (options.printerPort != nullptr) return nullptr;
  return std::make_unique<SystemPrinterPort>(terminal, options.dataDirectory);
}

}  // namespace

RosterState::RosterState(Console& console, const RosterOptions& options)
    : console(console),
      ownPrinterPort(SystemPrinterUnlessGiven(console.Backend(), options)),
      printer(options.printerPort != nullptr ? *options.printerPort : *ownPrinterPort),
      records(options.dataDirectory, RosterFileParams(),
              options.fileIo != nullptr ? *options.fileIo : FileIo::System()),
      programs(options.programDirectories) {}

void RunRosterProgram(Console& console, const RosterOptions& options) {
  RosterState state(console, options);
  RunWithFailureReport(
      console, "ClubdexM",
      [&] {
        ShowWelcomeAndIndex(state);
        RunMainMenu(state);
      },
      [&] {
        state.records.Release();
        // A job cut short by a failure or a signal ends with its command.
        state.printer.AbandonJob();
      });
}

}  // namespace clubdex
