/*
 * Builds one DELETED.DTA line from twelve fields, quoting every field.
 */
#include "DeletedLine.h"

#include "Csv.h"

namespace clubdex {

std::string DeletedLine(const std::array<std::string, 12>& fields) {
  std::string line;
  AppendCsvLine(line, fields, Quoting::Always);
  return line;
}

}  // namespace clubdex
