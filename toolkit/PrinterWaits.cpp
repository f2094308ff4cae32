#include "PrinterWaits.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "KeyTexts.h"
#include "Printer.h"
#include "SignalDisposition.h"

namespace clubdex {

namespace {

// A print command that stops reading must show up as a write error, not end
// the program by SIGPIPE. The terminal ignores SIGPIPE for the whole run;
// this keeps the printer safe on its own.
class SigpipeIgnored {
 public:
  SigpipeIgnored() { SetSignalDisposition(SIGPIPE, SIG_IGN, &previous_); }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace

bool AwaitPrinter(Terminal& terminal, int fd, short events, double maxSeconds) {
  const Terminal::WaitEnd end = terminal.WaitForDescriptor(fd, events, kEscKey, maxSeconds);
  if (end == Terminal::WaitEnd::StopKeyTyped) throw PrintingStopped();
  return end == Terminal::WaitEnd::DescriptorReady;
}

int WriteToPrinter(Terminal& terminal, int fd, std::string_view bytes) {
  SigpipeIgnored sigpipeIgnored;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // A full pipe or FIFO, or a device that takes no more for now: the
    // printer takes its bytes when it will.
    if (written < 0 && errno == EAGAIN) {
      AwaitPrinter(terminal, fd, POLLOUT, -1);
      continue;
    }
    return written < 0 ? errno : EIO;
  }
  return 0;
}

}  // namespace clubdex
