/*
 * Builds the state each run shares: the console, the name, a printer and the program finder, plus
 * the keyed record file. A port or file calls given in the options replace the system ones.
 */
#include "ProgramState.h"

#include "PrinterPorts.h"

namespace clubdex {

namespace {

std::unique_ptr<PrinterPort> SystemPrinterUnlessGiven(Terminal& terminal,
                                                      const ProgramOptions& options) {
  // With a port given, ownPrinterPort stays null and printer uses the given one.
  if (options.printerPort != nullptr) return nullptr;
  return std::make_unique<SystemPrinterPort>(terminal, options.dataDirectory);
}

}  // namespace

// ownPrinterPort is declared before printer, so it exists by the time printer binds to it;
// swapping those members would bind printer to an empty pointer.
ProgramBasics::ProgramBasics(Console& console, const ProgramOptions& options, std::string_view programName)
    : console(console),
      programName(programName),
      ownPrinterPort(SystemPrinterUnlessGiven(console.Backend(), options)),
      printer(options.printerPort != nullptr ? *options.printerPort : *ownPrinterPort),
      programs(options.programDirectories) {}

ProgramState::ProgramState(Console& console, const ProgramOptions& options,
                           std::string_view programName, RecordFileParams fileParams)
    : ProgramBasics(console, options, programName),
      records(options.dataDirectory, std::move(fileParams),
              options.fileIo != nullptr ? *options.fileIo : FileIo::System()) {}

}  // namespace clubdex
