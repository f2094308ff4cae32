#pragma once

#include <filesystem>

#include "KeyedRecordFile.h"
#include "TeamStatistics.h"

namespace clubdex {

// The roster's and the comments' data files, which the statistics only read.
struct StatisticsFiles {
  StatisticsFiles(const std::filesystem::path& directory, FileIo& io);

  // Gives up both holds and closes both files.
  void Release();

  KeyedRecordFile roster;
  KeyedRecordFile comments;
};

// Whether a data file is there to be read; one that is missing holds no
// records, and is not made.
bool IsPresent(const KeyedRecordFile& records);

// The records of the files opened to be read; a file not given (null) has
// none. The roster's index is loaded.
TeamRecords ReadTeam(KeyedRecordFile* roster, KeyedRecordFile* comments);

}  // namespace clubdex
