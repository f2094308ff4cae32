/*
 * Builds a zeroed sigaction holding the handler and an empty mask, then installs it.
 */
#include "SignalDisposition.h"

namespace clubdex {

void SetSignalDisposition(int signal, void (*handler)(int), struct sigaction* saved) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, saved);
}

}  // namespace clubdex
