#include "NameTaken.h"

#include "BlankText.h"
#include "NameIndex.h"

namespace clubdex {

bool NameTakenByAnother(const KeyedRecordFile& records, std::string_view name, int ownRecordNumber) {
  // The keys as FindByName sees them: a trimmed program's blanks do not count.
  const bool trimmed = records.Params().probeForm == ProbeForm::Trimmed;
  const auto probe = [trimmed](std::string_view text) { return trimmed ? TrimTrailingBlanks(text) : text; };
  // The index is in name order, so the names alike by their letters stand
  // together from the first one not below it; the same name is among them.
  for (int position = records.NearestPosition(name); position <= records.RecordCount(); ++position) {
    const std::string_view key = probe(records.Index()[position].Key());
    if (CompareLetters(probe(name), key) != 0) return false;
    if (SameName(probe(name), key) && records.RecordNumberAt(position) != ownRecordNumber) return true;
  }
  return false;
}

}  // namespace clubdex
