#include "FindText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CodePageLetters.h"

namespace clubdex {

namespace {

// Each letter as the plain capital it sorts as once in capitals: a, á, Á
// and A as A; ñ as N; σ as Σ.
std::string PlainCapitals(std::string_view text) {
  std::string plain(text);
  for (char& code : plain) code = static_cast<char>(NameWeightOf(CapitalOf(static_cast<unsigned char>(code))).letter);
  return plain;
}

bool HoldsText(std::span<const char> record, std::string_view plainText, std::span<const FieldSpan> fields) {
  for (const FieldSpan& field : fields) {
    const std::string_view bytes(record.data() + field.offset, static_cast<std::size_t>(field.width));
    if (PlainCapitals(bytes).find(plainText) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int NextPositionHolding(const KeyedRecordFile& records, int position, std::string_view text,
                        std::span<const FieldSpan> fields) {
  const int count = records.RecordCount();
  const std::string plainText = PlainCapitals(text);
  std::vector<char> record(records.Params().recordLength);
  for (int step = 1; step <= count; ++step) {
    const int candidate = ((position - 1 + step) % count + count) % count + 1;
    records.ReadRecord(records.Index()[candidate].recordNumber, record);
    if (HoldsText(record, plainText, fields)) return candidate;
  }
  return 0;
}

}  // namespace clubdex
