#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FileIo.h"

namespace clubdex {

// Writes a file through a buffer; Close makes everything written durable.
// The file's own name is never followed as a symbolic link: a link planted
// where the programs write would send their records elsewhere. Failures
// raise Failure.
class SequentialWriter {
 public:
  enum class Mode {
    // A work file of the programs' own: a leftover of that name is removed
    // first (the caller holds the data file's lock), then the file is made
    // anew, so nothing but this writer's bytes can be in it.
    CreateNew,
    // Lines added after those already there; the file is made if missing.
    Append,
  };

  SequentialWriter(const std::filesystem::path& path, Mode mode, FileIo& io = FileIo::System(),
                   mode_t permissions = 0644);
  ~SequentialWriter();
  SequentialWriter(const SequentialWriter&) = delete;
  SequentialWriter& operator=(const SequentialWriter&) = delete;

  void Write(std::string_view bytes);
  // Copies length bytes from in's current offset, after what is buffered.
  void CopyFrom(int in, std::int64_t length);
  // Flushes, syncs to disk and closes.
  void Close();

  // The file's size when it was opened: where this writer's bytes begin.
  std::int64_t StartSize() const { return startSize_; }
  const std::filesystem::path& Path() const { return path_; }
  int Descriptor() const { return fd_; }

 private:
  void Flush();

  FileIo& io_;
  std::filesystem::path path_;
  int fd_ = -1;
  std::int64_t startSize_ = 0;
  std::string buffer_;
};

// A file's permission bits, which a file put in its place keeps; 0644 for
// a file not there.
mode_t PermissionsOf(const std::filesystem::path& file);

// Makes a folder's names durable: a created, renamed or removed file.
void SyncDirectory(const std::filesystem::path& directory, FileIo& io = FileIo::System());

// Removes a file the programs made, if it is there.
void RemoveIfPresent(const std::filesystem::path& path, FileIo& io = FileIo::System());

// Puts the file workName in the place of fileName, both in directory, by one
// rename: fileName names the old file or the new one at every instant, and
// the new name is durable when this returns.
void ReplaceFile(const std::filesystem::path& directory, const std::string& fileName,
                 const std::string& workName, FileIo& io = FileIo::System());

// The same, keeping the old file under backupName until the new one has
// taken its place. A backupName that already exists is "File already
// exists" and nothing is changed. Where the file system has no hard links
// (FAT), the old file gets no second name: the rename alone replaces it.
void ReplaceFileKeepingBackup(const std::filesystem::path& directory, const std::string& fileName,
                              const std::string& workName, const std::string& backupName,
                              FileIo& io = FileIo::System());

}  // namespace clubdex
