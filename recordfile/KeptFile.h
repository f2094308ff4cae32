#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

#include "Failure.h"
#include "FileIo.h"

namespace clubdex {

// A kept file's name that stands for something else: a folder, a FIFO, a
// device.
class NotARegularFile : public Failure {
 public:
  NotARegularFile(const std::filesystem::path& path, std::string kind);
  // What it is instead: "Is a FIFO".
  const std::string& Kind() const { return kind_; }

 private:
  std::string kind_;
};

// The one way in for every file the programs keep in a data folder: data
// files, locks, work files, the purge's journal, DELETED.DTA. Opened without
// blocking (a FIFO planted under the name would hold the program in open()
// for ever), then refused unless it is a regular file; a symbolic link is
// followed only when its owner is the user running the program or root, the
// rule the kernel applies to links in shared folders, so that no file put in
// the folder by someone else can send the programs' writes elsewhere.
// Answers the descriptor, in blocking mode and closed on exec; a refusal or a
// failed call is raised as a Failure naming the file.
int OpenKeptFile(const std::filesystem::path& path, int flags, mode_t mode, FileIo& io = FileIo::System());

// Makes a new kept file with mode, whatever the umask (O_EXCL: never
// through a link); flags without O_CREAT.
int MakeKeptFile(const std::filesystem::path& path, int flags, mode_t mode, FileIo& io = FileIo::System());
// Opens a kept file, or makes it as MakeKeptFile does where there is none.
int OpenOrMakeKeptFile(const std::filesystem::path& path, int flags, mode_t mode, FileIo& io = FileIo::System());

// Raises a Failure for the first symbolic link on the way to path (path
// itself, and the links it leads through) owned by another user.
void RefuseForeignLinks(const std::filesystem::path& path);

// Permissions for a file the programs make: the team's records hold
// children's addresses and phone numbers, so only the owner may read them,
// or the group as well where the folder is shared with a group (writable by
// it).
mode_t NewKeptFileMode(const std::filesystem::path& folder);

// Gives the file open on fd the mode and owner of the file it replaces
// (status), as far as this user may: a replaced file stays as private, or
// as shared, as the manager made it.
void TakeModeAndOwnerOf(int fd, const struct stat& status);

}  // namespace clubdex
