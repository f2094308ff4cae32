/*
 * Builds the command-line modes that export, import and, when offered, restore the records of the
 * data file in the current folder. Each mode is a lambda holding one shared copy of the format; it
 * turns the given options into the options of ExportCsvWith, ImportCsvWith or RestoreDeleted and
 * answers that call's exit status. ReadImportOptions runs before the import touches the file, so a
 * bad separator or contradicting flags give 2 at once.
 */
#include "ExchangeCommands.h"

#include <memory>

namespace clubdex {

namespace {

// Each entry is the option, the name of its value (empty for a flag that takes none) and the help
// shown for it.
constexpr ModeOption kImportOptions[] = {
    {"--separator", "C", "C (one character, or tab) between fields; else , ; or tab as the header splits"},
    {"--encoding", "NAME", "read FILE as NAME (e.g. WINDOWS-1252); else UTF-8, or UTF-16 with its mark"},
    {"--skip-unknown-columns", "", "leave out the columns not listed below, naming them"},
    {"--transliterate", "", "store a letter outside the code page as the nearest (r for \xC5\x99), naming each"},
    {"--skip-existing", "", "leave a record whose name is already stored as it is"},
    {"--update", "", "put a stored record's non-empty cells in its fields, naming each change"},
    {"--day-first", "", "read dates with slashes as D/M/YYYY; else M/D/YYYY"},
};

constexpr ModeOption kExportOptions[] = {
    {"--bom", "", "start FILE with the UTF-8 byte order mark, for office programs"},
};

// The import's options as given; false, said on err, for a separator that
// is not one character or for options that contradict each other.
bool ReadImportOptions(const GivenOptions& given, CsvOptions& options, std::ostream& err) {
  // The word tab stands for '\t'; any other value must be exactly one byte, so ";" is taken while
  // "ab" or "é" (two bytes in UTF-8) is refused, as is the double quote that CSV uses to quote
  // cells.
  if (auto separator = given.find("--separator"); separator != given.end()) {
    if (separator->second == "tab") {
      options.separator = '\t';
    } else if (separator->second.size() == 1 && separator->second != "\"") {
      options.separator = separator->second.front();
    } else {
      err << "--separator takes one character or tab, not '" << separator->second << "'\n";
      return false;
    }
  }
  // The name is stored unchecked here; ImportCsvWith asks the decoder whether it knows it and
  // gives 2 if not.
  if (auto encoding = given.find("--encoding"); encoding != given.end()) options.encoding = encoding->second;
  options.skipUnknownColumns = given.contains("--skip-unknown-columns");
  options.transliterate = given.contains("--transliterate");
  // Checked before either is applied: otherwise the Update assignment below would silently win
  // over Skip.
  if (given.contains("--skip-existing") && given.contains("--update")) {
    err << "--skip-existing and --update cannot be given together\n";
    return false;
  }
  // With neither flag, existing keeps its default, Refuse.
  if (given.contains("--skip-existing")) options.existing = ExistingRecords::Skip;
  if (given.contains("--update")) options.existing = ExistingRecords::Update;
  options.dayFirst = given.contains("--day-first");
  return true;
}

}  // namespace

std::vector<CommandLineMode> ExchangeModes(const ExchangeFormat& format, Restore restore) {
  // A copy the lambdas share, so the modes stay usable after the caller's format is gone.
  auto shared = std::make_shared<const ExchangeFormat>(format);
  // Every command works on the data file of the folder the program runs in.
  const std::filesystem::path here = ".";
  std::vector<CommandLineMode> modes{
      {"--export", "CSV of all records, in name order (FILE - is standard output)",
       [shared, here](std::string_view file, const GivenOptions& given, std::ostream& out, std::ostream& err) {
         // Only --bom is read; any other given option is ignored by this mode.
         return ExportCsvWith(*shared, here, file, {.byteOrderMark = given.contains("--bom")}, out, err);
       },
       kExportOptions},
      {"--import", "add the records of a CSV file, all or none",
       [shared, here](std::string_view file, const GivenOptions& given, std::ostream& out, std::ostream& err) {
         CsvOptions options;
         // 2 marks a misused option, apart from the 1 a refused or failed import answers.
         if (!ReadImportOptions(given, options, err)) return 2;
         return ImportCsvWith(*shared, here, file, options, out, err);
       },
       kImportOptions, "Columns (header case, blanks and punctuation aside): " + AcceptedColumns(format)},
  };
  // Restore takes no options of its own and ignores what is given.
  if (restore == Restore::Offered) {
    modes.push_back({"--restore", "add back the players purged into FILE (DELETED.DTA or a copy)",
                     [shared, here](std::string_view file, const GivenOptions&, std::ostream& out, std::ostream& err) {
                       return RestoreDeleted(*shared, here, file, out, err);
                     }});
  }
  return modes;
}

}  // namespace clubdex
