// The input is a CSV file given to ClubdexM --import, and the same bytes as
// DELETED.DTA lines given to --restore. Neither may crash; an import either
// lists its problems and leaves the folder without a data file, or adds every
// player, listing only what it changed to make values fit; and what it added
// exports and imports again, with nothing left to change, to the same CSV.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "ExchangeCommands.h"
#include "FuzzSupport.h"
#include "PlayerExchange.h"

namespace clubdex::fuzz {
namespace {

struct Outcome {
  int status;
  std::string err;
};

template <typename Command>
Outcome RunCommand(Command command, const ExchangeFormat& format, const std::filesystem::path& folder,
                   const std::filesystem::path& file) {
  std::ostringstream out, err;
  int status = command(format, folder, file.string(), out, err, FileIo::System());
  return {status, err.str()};
}

void CheckImport(const ExchangeFormat& format, const std::filesystem::path& input, bool restore) {
  ScratchDir folder;
  Outcome outcome = RunCommand(restore ? RestoreDeleted : ImportCsv, format, folder.Path(), input);
  const bool hasDataFile = std::filesystem::exists(folder.Path() / "ClubdexM.Dat");
  if (outcome.status != 0) {
    Require(!outcome.err.empty(), "a refused import says nothing");
    Require(!hasDataFile, "a refused import wrote the data file");
    return;
  }
  if (restore) Require(outcome.err.empty(), "a finished restore wrote to standard error");
  std::istringstream lines(outcome.err);
  for (std::string line; std::getline(lines, line);) {
    Require(line.starts_with(input.string() + ":"), "a finished import wrote a line not about its file: " + line);
  }
  Require(hasDataFile, "a finished import left no data file");
  Require(std::filesystem::file_size(folder.Path() / "ClubdexM.Dat") % format.file.recordLength == 0,
          "the data file holds a partial record");
  if (restore) return;  // restored bytes need not be text the CSV can carry
  ScratchDir again;
  Require(RunCommand(ExportCsv, format, folder.Path(), folder.Path() / "out.csv").status == 0, "export failed");
  Outcome reimport = RunCommand(ImportCsv, format, again.Path(), folder.Path() / "out.csv");
  Require(reimport.status == 0, "the export of an import does not import: " + reimport.err);
  Require(reimport.err.empty(), "the export of an import needed changes to import: " + reimport.err);
  Require(RunCommand(ExportCsv, format, again.Path(), again.Path() / "out.csv").status == 0, "export failed");
  Require(ReadBytes(folder.Path() / "out.csv") == ReadBytes(again.Path() / "out.csv"),
          "export, import and export again changed the CSV");
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clubdex;
  using namespace clubdex::fuzz;
  static const ExchangeFormat format = PlayerExchangeFormat();
  ScratchDir inputs;
  const std::filesystem::path input = inputs.Path() / "input.csv";
  WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size));
  CheckImport(format, input, false);
  CheckImport(format, input, true);
  return 0;
}
