#include "TeamHold.h"

#include "AppendRecords.h"
#include "DataManagerFormats.h"

namespace clubdex {

TeamHold::TeamHold(const std::filesystem::path& teamDirectory, FileIo& io)
    : roster_(teamDirectory, RosterFormatOfDataManager().file, io),
      comments_(teamDirectory, CommentsFormatOfDataManager().file, io),
      files_(TeamFilesOf(teamDirectory)) {}

bool TeamHold::Take(std::ostream& err) {
  return HoldDataFile(roster_, RosterFormatOfDataManager(), rosterExists_, err) &&
         HoldDataFile(comments_, CommentsFormatOfDataManager(), commentsExists_, err);
}

void TeamHold::CloseFiles() {
  roster_.Close();
  comments_.Close();
}

}  // namespace clubdex
