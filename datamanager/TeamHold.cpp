/*
 * Keeps a team's roster and comment files together: the constructor only builds both file objects
 * and the folder's file list, Take locks and opens them, and CloseFiles closes them.
 */
#include "TeamHold.h"

#include "AppendRecords.h"
#include "CommentExchange.h"
#include "PlayerExchange.h"

namespace clubdex {

TeamHold::TeamHold(const std::filesystem::path& teamDirectory, FileIo& io)
    : roster_(teamDirectory, PlayerExchangeFormat().file, io),
      comments_(teamDirectory, CommentExchangeFormat().file, io),
      files_(TeamFilesOf(teamDirectory)) {}

bool TeamHold::Take(std::ostream& err) {
  // The && stops at the roster: when it cannot be held, the comments file is neither locked nor
  // opened.
  return HoldDataFile(roster_, PlayerExchangeFormat(), rosterExists_, err) &&
         HoldDataFile(comments_, CommentExchangeFormat(), commentsExists_, err);
}

void TeamHold::CloseFiles() {
  roster_.Close();
  comments_.Close();
}

}  // namespace clubdex
