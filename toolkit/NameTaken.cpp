#include "NameTaken.h"

#include "BlankText.h"
#include "NameIndex.h"

namespace clubdex {

bool NameTakenByAnother(const KeyedRecordFile& records, std::string_view name, int ownRecordNumber) {
  // The keys as FindByName sees them: a trimmed program's blanks do not count.
  const bool trimmed = records.Params().probeForm == ProbeForm::Trimmed;
  const auto probe = [trimmed](std::string_view text) { return trimmed ? TrimTrailingBlanks(text) : text; };
  // The index is in name order, so the entries of one name stand together
  // from the first one not below it.
  for (int position = records.NearestPosition(name); position <= records.RecordCount(); ++position) {
    if (CompareNames(probe(name), probe(records.Index()[position].Key())) != 0) return false;
    if (records.RecordNumberAt(position) != ownRecordNumber) return true;
  }
  return false;
}

}  // namespace clubdex
