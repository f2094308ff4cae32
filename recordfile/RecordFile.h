#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "FileIo.h"

namespace clubdex {

// A file of fixed-length records with no header, opened for random-access
// reading and writing. Record n (from 1) lies at bytes (n-1)*L to n*L-1.
// Every failure of the file system is raised as a Failure.
class RecordFile {
 public:
  RecordFile(std::filesystem::path path, std::size_t recordLength,
             FileIo& io = FileIo::System());
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file through the one way in (KeptFile.h), creating it empty
  // when it does not exist; anything but a regular file is refused.
  void Open();
  // The same without creating it: false when there is no such file.
  bool OpenIfPresent();
  // Opens the file as it is, for reading only.
  void OpenForReading();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  std::size_t RecordLength() const { return recordLength_; }
  const std::filesystem::path& Path() const { return path_; }

  // The open file's status: its size, links and identity now.
  struct stat Status() const;
  // Whole records in the file; a partial record at the end is not counted.
  std::int64_t WholeRecords() const;

  // Reads record n into record (L bytes). Bytes past the end of the file read
  // as blanks.
  void Read(std::int64_t n, std::span<char> record) const;
  // Writes record n from record (L bytes) and makes it durable.
  void Write(std::int64_t n, std::span<const char> record);
  // Writes whole records from first on in one write and makes them durable.
  void WriteMany(std::int64_t first, std::span<const char> records);

  // Reads whole records from first on into records (a multiple of L bytes)
  // in one read; answers how many there were before the end of the file.
  std::int64_t ReadBlock(std::int64_t first, std::span<char> records) const;

  // Reads up to bytes.size() bytes from offset, whatever the record
  // boundaries; answers how many there were before the end of the file.
  std::size_t ReadBytes(std::int64_t offset, std::span<char> bytes) const;

  // Reads records first..first+count-1 in large blocks, handing each to visit
  // with its number; the way to walk a whole file quickly.
  void ReadSequence(std::int64_t first, std::int64_t count,
                    const std::function<void(std::int64_t, std::span<const char>)>& visit) const;

 private:
  void Open(int flags);

  std::filesystem::path path_;
  std::size_t recordLength_;
  FileIo& io_;
  int fd_ = -1;
};

}  // namespace clubdex
