#include "CommentsProgram.h"

#include "CommentsMenu.h"
#include "CommentsStartUp.h"
#include "FailureReport.h"
#include "PrinterPorts.h"
#include "SuiteFiles.h"

namespace clubdex {

RecordFileParams CommentsFileParams() {
  return RecordFileParams{
      .fileName = kCommentsDataFile,
      // The trailing blank shows in the messages: "ClubdexC.Dat  file".
      .dataFileName = "ClubdexC.Dat ",
      .recordLength = kCommentRecordLength,
      .probeForm = ProbeForm::Whole,
      .closeAllBeforeOpen = true,
  };
}

namespace {

std::unique_ptr<PrinterPort> SystemPrinterUnlessGiven(Terminal& terminal,
                                                      const CommentsOptions& options) {
  if (options.printerPort != nullptr) return nullptr;
  return std::make_unique<SystemPrinterPort>(terminal, options.dataDirectory);
}

}  // namespace

CommentsState::CommentsState(Console& console, const CommentsOptions& options)
    : console(console),
      ownPrinterPort(SystemPrinterUnlessGiven(console.Backend(), options)),
      printer(options.printerPort != nullptr ? *options.printerPort : *ownPrinterPort),
      records(options.dataDirectory, CommentsFileParams(),
              options.fileIo != nullptr ? *options.fileIo : FileIo::System()),
      programs(options.programDirectories) {}

void RunCommentsProgram(Console& console, const CommentsOptions& options) {
  CommentsState state(console, options);
  RunWithFailureReport(
      console, "ClubdexC",
      [&] {
        ShowWelcomeAndIndex(state);
        RunCommentsMenu(state);
      },
      [&] {
        state.records.Release();
        // A job cut short by a failure or a signal ends with its command.
        state.printer.AbandonJob();
      });
}

}  // namespace clubdex
