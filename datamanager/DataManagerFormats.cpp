/*
 * Copies the roster and comments exchange formats with their program name set to ClubdexD, so that
 * their messages name this program.
 */
#include "DataManagerFormats.h"

#include "CommentExchange.h"
#include "PlayerExchange.h"

namespace clubdex {

namespace {

constexpr const char* kProgramName = "ClubdexD";

ExchangeFormat Named(ExchangeFormat format) {
  format.program = kProgramName;
  return format;
}

}  // namespace

ExchangeFormat RosterFormatOfDataManager() { return Named(PlayerExchangeFormat()); }

ExchangeFormat CommentsFormatOfDataManager() { return Named(CommentExchangeFormat()); }

}  // namespace clubdex
