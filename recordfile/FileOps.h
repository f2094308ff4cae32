#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Digest.h"
#include "FileIo.h"

namespace clubdex {

// Writes a kept file (KeptFile.h) through a buffer; Close makes everything
// written durable, and CloseAndVerify also proves it is on the disk as it
// was meant. Failures raise Failure.
class SequentialWriter {
 public:
  enum class Mode {
    // A work file of the programs' own: a leftover of that name is removed
    // first (the caller holds the data file's lock), then the file is made
    // anew, so nothing but this writer's bytes can be in it.
    CreateNew,
    // Lines added after those already there; the file is made if missing.
    // Appending writes from the end the file had when opened rather than
    // with O_APPEND, which some FAT drivers refuse; the data file's lock
    // keeps any other writer of the suite away meanwhile.
    Append,
  };

  // A new file gets permissions, or those NewKeptFileMode gives its folder.
  SequentialWriter(const std::filesystem::path& path, Mode mode, FileIo& io = FileIo::System(),
                   std::optional<mode_t> permissions = std::nullopt);
  ~SequentialWriter();
  SequentialWriter(const SequentialWriter&) = delete;
  SequentialWriter& operator=(const SequentialWriter&) = delete;

  void Write(std::string_view bytes);
  // Flushes, syncs to disk and closes.
  void Close();
  // Closes, then reads the file back through a new descriptor: it must be
  // as long as it was and hold from StartSize on exactly the bytes written.
  // A file system that lost or changed them is a Failure named subject.
  void CloseAndVerify(const std::string& subject);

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
  Digest written_;
};

// Whether bytes from..from+digest.Length() of the file at path, read through
// a descriptor of its own, have that digest and end the file.
bool FileEndsWith(const std::filesystem::path& path, std::int64_t from, const Digest& digest,
                  FileIo& io = FileIo::System());

// The digest of the whole kept file at path, read through a descriptor of
// its own.
Digest DigestOfFile(const std::filesystem::path& path, FileIo& io = FileIo::System());

// Up to longest bytes of the kept file at path, from offset on.
std::string ReadKeptFilePart(const std::filesystem::path& path, std::int64_t offset, std::size_t longest,
                             FileIo& io = FileIo::System());

// Raised when what was read back is not what was written.
[[noreturn]] void RaiseWrittenWrongly(const std::string& subject);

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
