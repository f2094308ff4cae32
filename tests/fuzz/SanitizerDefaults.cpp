// Options compiled into the sanitized build. The end-to-end tests start the
// programs in a terminal with an environment of their own, so ASAN_OPTIONS
// would not reach them; these defaults do (the environment still overrides
// them). Every report goes to a file named after CLUBDEX_SANITIZER_LOG and the
// process id, which `make check-sanitize` fails on: a program in a terminal
// that stops with a report need not fail the test that started it. Built with
// clang, whose UndefinedBehaviorSanitizer writes to the same file; g++'s
// separate UBSan runtime ignores log_path and writes to the terminal.

#define CLUBDEX_LOG_OPTION "log_path=" CLUBDEX_SANITIZER_LOG

extern "C" {

__attribute__((used)) const char* __asan_default_options() {
  return CLUBDEX_LOG_OPTION ":halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1";
}

// ncurses keeps the screen it prepared when newterm turns down a terminal
// type; the program then ends at once with its one-line refusal.
__attribute__((used)) const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
// A suppressed leak is no report: without this the log would list it.
__attribute__((used)) const char* __lsan_default_options() { return "print_suppressions=0"; }

__attribute__((used)) const char* __ubsan_default_options() {
  return CLUBDEX_LOG_OPTION ":halt_on_error=1:print_stacktrace=1";
}

}
