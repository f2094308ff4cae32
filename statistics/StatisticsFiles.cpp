#include "StatisticsFiles.h"

#include <algorithm>
#include <system_error>

#include "CommentRecord.h"
#include "CommentsProgram.h"
#include "RosterProgram.h"

namespace clubdex {

StatisticsFiles::StatisticsFiles(const std::filesystem::path& directory, FileIo& io)
    : roster(directory, RosterFileParams(), io), comments(directory, CommentsFileParams(), io) {}

void StatisticsFiles::Release() {
  roster.Release();
  comments.Release();
}

bool IsPresent(const KeyedRecordFile& records) {
  std::error_code error;
  return std::filesystem::exists(records.Directory() / records.Params().fileName, error);
}

namespace {

// Every player in name order: the whole file in one read, then each record
// by its index entry's record number.
std::vector<PlayerBuffer> PlayersInNameOrder(KeyedRecordFile& roster) {
  PlayerBuffer last{};
  roster.LoadIndex(last);
  const int count = roster.RecordCount();
  std::vector<char> file(static_cast<std::size_t>(count) * kPlayerRecordLength);
  roster.File().ReadBlock(1, file);
  std::vector<PlayerBuffer> players(static_cast<std::size_t>(count));
  for (int position = 1; position <= count; ++position) {
    const auto start = file.begin() + static_cast<long>(roster.RecordNumberAt(position) - 1) * kPlayerRecordLength;
    std::copy_n(start, kPlayerRecordLength, players[static_cast<std::size_t>(position - 1)].begin());
  }
  return players;
}

std::string FieldText(std::span<const char> record, CommentField field) {
  return std::string(record.data() + field.offset, static_cast<std::size_t>(field.width));
}

// The name and date of every comment record the index would hold, in name
// order. The dates are wanted with the names, so the file is read once, as
// LoadIndex reads it, and put in the index's order of names here; which of
// two records of one name comes first does not matter to a statistic.
std::vector<CommentEntry> CommentsInNameOrder(const KeyedRecordFile& comments) {
  const std::int64_t count = std::min<std::int64_t>(comments.File().WholeRecords(), kMaxRecords);
  std::vector<CommentEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  comments.File().ReadSequence(1, count, [&](std::int64_t, std::span<const char> record) {
    entries.push_back({FieldText(record, kPlayerNameField), FieldText(record, kCommentDateField)});
  });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CommentEntry& a, const CommentEntry& b) { return CompareKeys(a.name, b.name) < 0; });
  return entries;
}

}  // namespace

TeamRecords ReadTeam(KeyedRecordFile* roster, KeyedRecordFile* comments) {
  TeamRecords team;
  if (roster != nullptr) team.players = PlayersInNameOrder(*roster);
  if (comments != nullptr) team.comments = CommentsInNameOrder(*comments);
  return team;
}

}  // namespace clubdex
