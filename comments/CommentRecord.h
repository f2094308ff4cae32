#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Console.h"
#include "NameIndex.h"
#include "Printer.h"

namespace clubdex {

// The comment record: 944 bytes of fixed-width, blank-padded fields in code
// page 437, no gaps and no terminator.
inline constexpr std::size_t kCommentRecordLength = 944;
using CommentBuffer = std::array<char, kCommentRecordLength>;

inline constexpr int kCommentLineCount = 13;
inline constexpr int kCommentLineWidth = 70;

struct CommentField {
  std::size_t offset;
  int width;
};

inline constexpr CommentField kPlayerNameField{0, kKeyLength};
inline constexpr CommentField kCommentDateField{25, 9};

// Comment line 1 to 13.
constexpr CommentField CommentLineField(int line) {
  return {34 + static_cast<std::size_t>(kCommentLineWidth * (line - 1)), kCommentLineWidth};
}

// The fields in the order the record is shown and printed, one per line:
// the date, the name, then the thirteen comment lines.
inline constexpr std::array<CommentField, 2 + kCommentLineCount> kShownFields = [] {
  std::array<CommentField, 2 + kCommentLineCount> fields{kCommentDateField, kPlayerNameField};
  for (int line = 1; line <= kCommentLineCount; ++line) fields[1 + line] = CommentLineField(line);
  return fields;
}();

static_assert(CommentLineField(kCommentLineCount).offset + kCommentLineWidth ==
              kCommentRecordLength);

// The working texts that go with the record while it is entered or looked up.
struct CommentTexts {
  std::string nameText;
  std::string entryDate;
  std::array<std::string, kCommentLineCount> lines;  // of the make comments form
};

// The field's whole fixed-width text.
std::string_view FieldBytes(const CommentBuffer& record, CommentField field);
// Stores text, cut to the field's width or padded with blanks.
void StoreField(CommentBuffer& record, CommentField field, std::string_view text);

// A typed name in the form FindByName compares: padded with blanks to the
// key's 25 characters; a longer name is left as it is and so never found.
std::string PaddedName(std::string_view name);

// All bytes blank, and the working texts empty (not blank-filled).
void BlankCommentRecord(CommentBuffer& record, CommentTexts& texts);

// On a cleared work area: the date on row 4, the name on row 5 and the
// comment lines on rows 6-18, all from column 2 at full width.
void ShowCommentRecord(Console& console, const CommentBuffer& record);

// The date, the name and the comment lines at full width, one printed line
// each, starting at the given printer column.
void PrintCommentFields(Printer& printer, const CommentBuffer& record, int column);

}  // namespace clubdex
