#pragma once

#include <filesystem>
#include <ostream>

#include "KeyedRecordFile.h"
#include "TeamFiles.h"

namespace clubdex {

// A team's folder held as a backup or a restore needs it: both data files
// under their programs' locks, what was cut short put right, each open when
// it is there, as a program's start leaves it.
class TeamHold {
 public:
  TeamHold(const std::filesystem::path& teamDirectory, FileIo& io);

  // False, said on err, when a program holds either file or one may not be
  // used.
  bool Take(std::ostream& err);
  // Closes both data files before they are replaced; the locks stay.
  void CloseFiles();

  const KeyedRecordFile& Roster() const { return roster_; }
  const KeyedRecordFile& Comments() const { return comments_; }
  bool RosterExists() const { return rosterExists_; }
  bool CommentsExists() const { return commentsExists_; }
  const TeamFiles& Files() const { return files_; }
  FileIo& Io() const { return roster_.Io(); }

 private:
  KeyedRecordFile roster_;
  KeyedRecordFile comments_;
  TeamFiles files_;
  bool rosterExists_ = false;
  bool commentsExists_ = false;
};

}  // namespace clubdex
