/*
 * Reads, writes, blanks, shows and prints the fixed-width fields of a comment record buffer; each
 * field is reached by its offset and width, so callers work only through the layout constants.
 */
#include "CommentRecord.h"

#include <algorithm>

#include "ScreenRoutines.h"

namespace clubdex {

std::string_view FieldBytes(const CommentBuffer& record, CommentField field) {
  // The view points into the buffer and is valid only while it lives; trailing blanks are
  // included.
  return {record.data() + field.offset, static_cast<std::size_t>(field.width)};
}

void StoreField(CommentBuffer& record, CommentField field, std::string_view text) {
  std::size_t kept = std::min(text.size(), static_cast<std::size_t>(field.width));  // cut to fit
  char* start = record.data() + field.offset;
  std::copy_n(text.data(), kept, start);
  // For example, storing "AB" in the 9-wide date field writes A, B and seven blanks.
  std::fill(start + kept, start + field.width, ' ');
}

std::string PaddedName(std::string_view name) {
  std::string padded(name);
  if (padded.size() < kKeyLength) padded.resize(kKeyLength, ' ');
  return padded;
}

void BlankCommentRecord(CommentBuffer& record, CommentTexts& texts) {
  record.fill(' ');
  texts = CommentTexts{};
}

void ShowCommentRecord(Console& console, const CommentBuffer& record) {
  ClearWorkArea(console);
  int row = 4;
  for (const CommentField& field : kShownFields) {
    console.LocateCursor(row++, 2);
    console.PutText(FieldBytes(record, field), true);
  }
}

void PrintCommentFields(Printer& printer, const CommentBuffer& record, int column) {
  for (const CommentField& field : kShownFields) {
    printer.PrinterTab(column);
    printer.PrinterText(FieldBytes(record, field), true);
  }
}

}  // namespace clubdex
