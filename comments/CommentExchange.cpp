/*
 * Describes the comment record as exchange columns, taken from its field layout: the name and date
 * columns carry the form's labels, and each comment line becomes an unlabelled text column.
 */
#include "CommentExchange.h"

#include "CommentRecord.h"
#include "CommentsProgram.h"

namespace clubdex {

ExchangeFormat CommentExchangeFormat() {
  ExchangeFormat format{CommentsFileParams(), {}, "comment record", "in ClubdexC.Dat"};
  // The form's own labels; its comment lines have none.
  format.columns.push_back(
      {"PlayerName", kPlayerNameField.offset, kPlayerNameField.width, ColumnKind::Name, {"Player Name"}});
  format.columns.push_back({"Date", kCommentDateField.offset, kCommentDateField.width, ColumnKind::Date, {"Enter Date"}});
  for (int line = 1; line <= kCommentLineCount; ++line) {
    CommentField field = CommentLineField(line);
    format.columns.push_back({"Line" + std::to_string(line), field.offset, field.width, ColumnKind::Text, {}});
  }
  return format;
}

}  // namespace clubdex
