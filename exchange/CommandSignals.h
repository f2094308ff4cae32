#pragma once

#include <filesystem>

namespace clubdex {

// The signals of a command-line mode, for as long as it lives: a file past
// the size limit is a write error ("Disk full"), not a silent death by
// SIGXFSZ, and a termination signal removes the temporary file the mode is
// writing, if any, before it ends the process as it would have anyway.
// One at a time; the previous actions come back when it is destroyed.
class CommandSignals {
 public:
  CommandSignals();
  ~CommandSignals();
  CommandSignals(const CommandSignals&) = delete;
  CommandSignals& operator=(const CommandSignals&) = delete;

  // The file a signal removes; Forget once it has its final name or is gone.
  // Without a CommandSignals alive, both do nothing.
  static void RemoveOnSignal(const std::filesystem::path& temporary);
  static void Forget();
};

}  // namespace clubdex
