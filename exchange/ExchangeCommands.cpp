#include "ExchangeCommands.h"

#include <memory>

namespace clubdex {

std::vector<CommandLineMode> ExchangeModes(const ExchangeFormat& format, Restore restore) {
  auto shared = std::make_shared<const ExchangeFormat>(format);
  const std::filesystem::path here = ".";
  std::vector<CommandLineMode> modes{
      {"--export", "CSV of all records, in name order (FILE - is standard output)",
       [shared, here](std::string_view file, std::ostream& out, std::ostream& err) {
         return ExportCsv(*shared, here, file, out, err);
       }},
      {"--import", "add the records of a CSV file, all or none",
       [shared, here](std::string_view file, std::ostream& out, std::ostream& err) {
         return ImportCsv(*shared, here, file, out, err);
       }},
  };
  if (restore == Restore::Offered) {
    modes.push_back({"--restore", "add back the players purged into FILE (DELETED.DTA or a copy)",
                     [shared, here](std::string_view file, std::ostream& out, std::ostream& err) {
                       return RestoreDeleted(*shared, here, file, out, err);
                     }});
  }
  return modes;
}

}  // namespace clubdex
