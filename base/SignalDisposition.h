#pragma once

#include <signal.h>

namespace clubdex {

// Gives the signal the handler (SIG_DFL, SIG_IGN or a function) with no
// flags and no extra signals blocked while it runs; the action it replaces
// goes to *saved when given. Calls only sigemptyset and sigaction, so a
// signal handler or a child between fork and exec may use it.
void SetSignalDisposition(int signal, void (*handler)(int), struct sigaction* saved = nullptr);

}  // namespace clubdex
