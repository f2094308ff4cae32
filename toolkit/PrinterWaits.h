#pragma once

#include <string_view>

#include "Terminal.h"

namespace clubdex {

// Waits for a printer's descriptor to be ready for events (as poll() reports
// them) or for maxSeconds (negative: no limit), a negative fd for the time
// alone, while the terminal serves keys and signals: the printer never holds
// the user. Esc stops the job by PrintingStopped; a termination signal or a
// closed terminal ends the wait by the terminal's exception. True when fd
// became ready.
bool AwaitPrinter(Terminal& terminal, int fd, short events, double maxSeconds);

// Writes every byte to fd, a non-blocking file, device, FIFO or pipe,
// waiting as AwaitPrinter does whenever it takes no more for now. Returns
// 0 once all went out, else the errno of the write that failed (EPIPE for a
// reader that has gone, never SIGPIPE).
int WriteToPrinter(Terminal& terminal, int fd, std::string_view bytes);

}  // namespace clubdex
