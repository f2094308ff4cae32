// Runs a program as its only child and writes the child's peak resident
// size, in KiB, to a file. A program forked straight from a test process
// starts as a copy of it, and the kernel counts that copy in the program's
// peak: forked from this small process instead, the peak is the program's.
//
//   peak_memory RESULT PROGRAM [ARGUMENT...]
//
// The exit status is the program's (128 + the signal that ended it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "peak_memory: usage: peak_memory RESULT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return 126;
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  std::FILE* result = std::fopen(argv[1], "w");
  if (result == nullptr) return 125;
  std::fprintf(result, "%ld\n", usage.ru_maxrss);
  std::fclose(result);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
