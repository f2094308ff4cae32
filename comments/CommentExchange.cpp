#include "CommentExchange.h"

#include "CommentRecord.h"
#include "CommentsProgram.h"

namespace clubdex {

ExchangeFormat CommentExchangeFormat() {
  ExchangeFormat format{CommentsFileParams(), {}, "comment records"};
  format.columns.push_back({"PlayerName", kPlayerNameField.offset, kPlayerNameField.width, ColumnKind::Name});
  format.columns.push_back({"Date", kCommentDateField.offset, kCommentDateField.width, ColumnKind::Text});
  for (int line = 1; line <= kCommentLineCount; ++line) {
    CommentField field = CommentLineField(line);
    format.columns.push_back({"Line" + std::to_string(line), field.offset, field.width, ColumnKind::Text});
  }
  return format;
}

}  // namespace clubdex
