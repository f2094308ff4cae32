#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "FileIo.h"

namespace clubdex {

// Writes a file from its start (truncating it) or at its end, through a
// buffer; Close makes everything written durable. Failures raise Failure.
class SequentialWriter {
 public:
  enum class Mode { Truncate, Append };

  SequentialWriter(const std::filesystem::path& path, Mode mode, FileIo& io = FileIo::System());
  ~SequentialWriter();
  SequentialWriter(const SequentialWriter&) = delete;
  SequentialWriter& operator=(const SequentialWriter&) = delete;

  void Write(std::string_view bytes);
  // Flushes, syncs to disk and closes.
  void Close();

 private:
  void Flush();

  FileIo& io_;
  std::filesystem::path path_;
  int fd_ = -1;
  std::string buffer_;
};

// Puts the file workName in the place of fileName, all in directory. The old
// file keeps the name backupName until the new one has taken its place, and
// fileName names a whole file at every instant, so a crash leaves either the
// old or the new file. A backupName that already exists is "File already
// exists" and nothing is changed.
void ReplaceFileKeepingBackup(const std::filesystem::path& directory, const std::string& fileName,
                              const std::string& workName, const std::string& backupName,
                              FileIo& io = FileIo::System());

}  // namespace clubdex
