#include "ProgramState.h"

#include "PrinterPorts.h"

namespace clubdex {

namespace {

std::unique_ptr<PrinterPort> SystemPrinterUnlessGiven(Terminal& terminal,
                                                      const ProgramOptions& options) {
  if (options.printerPort != nullptr) return nullptr;
  return std::make_unique<SystemPrinterPort>(terminal, options.dataDirectory);
}

}  // namespace

ProgramState::ProgramState(Console& console, const ProgramOptions& options,
                           std::string_view programName, RecordFileParams fileParams)
    : console(console),
      programName(programName),
      ownPrinterPort(SystemPrinterUnlessGiven(console.Backend(), options)),
      printer(options.printerPort != nullptr ? *options.printerPort : *ownPrinterPort),
      records(options.dataDirectory, std::move(fileParams),
              options.fileIo != nullptr ? *options.fileIo : FileIo::System()),
      programs(options.programDirectories) {}

}  // namespace clubdex
