#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Digest.h"
#include "FileIo.h"

namespace clubdex {

// Why a target cannot take an export, said before anything is written.
struct ExportRefusal {
  std::string reason;  // e.g. "Is a directory"
};

// Where an export's bytes go, as a shell redirection or cp would put them:
// a regular file is replaced whole (written beside it, read back and renamed
// over it,
// a symbolic link followed and left in place, its permissions kept); a FIFO,
// a device or an open descriptor ("-" or /dev/stdout: standard output) is
// written straight through. The suite's own
// files and folders are refused.
class ExportTarget {
 public:
  // "-" is standard output. Refuses (returns the reason) a folder, one of
  // the suite's own files in dataDirectory by any name or descriptor, a file
  // named as one of them in any folder, one a program holds as its lock or
  // whose lock beside it is held, or a file the user may not write.
  static std::optional<ExportRefusal> Check(std::string_view target,
                                            const std::filesystem::path& dataDirectory);

  ExportTarget(std::string_view target, FileIo& io = FileIo::System());
  // Removes the temporary file of an export that did not finish.
  ~ExportTarget();
  ExportTarget(const ExportTarget&) = delete;
  ExportTarget& operator=(const ExportTarget&) = delete;

  void Write(std::string_view bytes);
  // Makes the bytes durable and, for a replaced file, proves they are on
  // the disk as written and puts it in place.
  void Finish();

 private:
  enum class Way { Descriptor, Straight, Replace };

  void OpenStraight(int flags);
  void OpenTemporary();
  void Close();
  [[noreturn]] void Raise(int error) const;

  FileIo& io_;
  std::string shown_;  // the target as the user named it
  Way way_ = Way::Replace;
  std::filesystem::path real_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  mode_t permissions_ = 0;
  Digest written_;
};

}  // namespace clubdex
