#include "StatisticsFiles.h"

#include <algorithm>
#include <functional>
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

// The records' keys in name order, each with its place (from 0) among them.
// The keys stand side by side, as the index holds them: sorted where they
// stand in a file, each comparison would fetch two records' lines. Which of
// two records of one name comes first does not matter to a statistic.
std::vector<IndexEntry> NameOrder(std::size_t count, const std::function<std::string_view(std::size_t)>& keyAt) {
  std::vector<IndexEntry> order(count);
  for (std::size_t place = 0; place < count; ++place) {
    order[place].recordNumber = static_cast<std::int16_t>(place);
    const std::string_view key = keyAt(place);
    std::copy_n(key.begin(), kKeyLength, order[place].keyName.begin());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return CompareKeys(a.Key(), b.Key()) < 0; });
  return order;
}

std::size_t RecordsToRead(const KeyedRecordFile& records) {
  return static_cast<std::size_t>(std::min<std::int64_t>(records.File().WholeRecords(), kMaxRecords));
}

// Every player in name order, the whole file read at once.
std::vector<PlayerBuffer> PlayersInNameOrder(const KeyedRecordFile& roster) {
  const std::size_t count = RecordsToRead(roster);
  std::vector<char> file(count * kPlayerRecordLength);
  roster.File().ReadBlock(1, file);
  const auto recordAt = [&file](std::size_t place) { return file.data() + place * kPlayerRecordLength; };
  const std::vector<IndexEntry> order =
      NameOrder(count, [&](std::size_t place) { return std::string_view(recordAt(place), kKeyLength); });
  std::vector<PlayerBuffer> players(count);
  for (std::size_t position = 0; position < count; ++position) {
    std::copy_n(recordAt(static_cast<std::size_t>(order[position].recordNumber)), kPlayerRecordLength,
                players[position].begin());
  }
  return players;
}

std::string FieldText(std::span<const char> record, CommentField field) {
  return std::string(record.data() + field.offset, static_cast<std::size_t>(field.width));
}

// The name and date of every comment record the index would hold, in name
// order: the dates are wanted with the names, so the file is read once.
std::vector<CommentEntry> CommentsInNameOrder(const KeyedRecordFile& comments) {
  const std::size_t count = RecordsToRead(comments);
  std::vector<CommentEntry> inFileOrder;
  inFileOrder.reserve(count);
  comments.File().ReadSequence(1, static_cast<std::int64_t>(count), [&](std::int64_t, std::span<const char> record) {
    inFileOrder.push_back({FieldText(record, kPlayerNameField), FieldText(record, kCommentDateField)});
  });
  const std::vector<IndexEntry> order =
      NameOrder(inFileOrder.size(), [&](std::size_t place) { return std::string_view(inFileOrder[place].name); });
  std::vector<CommentEntry> entries;
  entries.reserve(order.size());
  for (const IndexEntry& entry : order) {
    entries.push_back(std::move(inFileOrder[static_cast<std::size_t>(entry.recordNumber)]));
  }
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
