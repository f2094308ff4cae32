#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "Failure.h"
#include "PrinterDestination.h"

namespace clubdex {

// The process of a print command: the shell runs it in a process group of
// its own, with the job on its standard input through a pipe, its output
// thrown away (it would draw over the screen), none of the program's files
// and the signal actions a shell would give it. Whatever it starts ends
// with it.
class PrintCommand {
 public:
  // Waits for fd to be ready for events, or for maxSeconds (negative: no
  // limit); a negative fd waits for the time alone. It may end the wait by
  // throwing.
  using Wait = std::function<void(int fd, short events, double maxSeconds)>;

  // Starts the command of a "|" destination: "Device unavailable" when it
  // names none or cannot be started.
  explicit PrintCommand(const PrinterDestination& destination);
  // Ends the command unless it has ended already.
  ~PrintCommand();
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;

  // The write end of the command's input, non-blocking; the caller closes it.
  int Input() const { return input_; }

  // Waits for the command to end, through wait, and raises its failure
  // unless it ended with status 0: "Device unavailable" when the shell could
  // not find or run it, else "Device fault".
  void AwaitEnd(const Wait& wait);

  // Once the command's input is found closed: the failure to report when
  // the command has ended, within a moment, as the shell does when it cannot
  // find or run the command.
  std::optional<Failure> ShellRefusal();

 private:
  void Start(const PrinterDestination& destination);
  // Ends the command's process group: politely first, then for certain.
  void End();
  // The command's wait status if it ends within seconds; it is then reaped.
  std::optional<int> StatusWithin(double seconds);
  // The command's status once it has ended, or can no longer be waited
  // for, with the command forgotten; nothing while it runs.
  std::optional<int> ReapIfEnded();
  void Forget();
  bool Running() const { return pid_ > 0; }

  std::string shown_;
  int input_ = -1;
  pid_t pid_ = -1;
  int endedFd_ = -1;  // a pidfd of the command, readable once it has ended
};

}  // namespace clubdex
