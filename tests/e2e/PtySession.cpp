/*
 * Runs a program on the slave side of a pseudo-terminal and passes all it writes through libvterm,
 * so tests read the screen cell by cell. Nothing runs in the background: Send, the waits, PumpFor
 * and WaitForExit loop on Service, which polls the master and, where available, a pidfd, then
 * reads, writes and reaps. Typed bytes and libvterm's own answers to the program share outQueue_;
 * capture_ diverts those answers while a key is being encoded. The end of output, eof_, is
 * declared only after Reap has recorded the exit status and a read of the master reports that no
 * slave is left open.
 */
#include "PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace clubdex::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The code treats a cell whose first code is this value as the right half of a double-width
// character: RowCodes turns it into 0 and Text skips it.
constexpr std::uint32_t kWideRightHalf = 0xFFFFFFFF;

// Encodes one code point as 1 to 4 UTF-8 bytes, chosen by range. For example, 0xE9 is below 0x800,
// so it gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// poll() takes whole milliseconds; rounding down would spin on a remainder
// below one.
int PollTimeout(Clock::duration budget) {
  if (budget <= Clock::duration::zero()) return 0;
  // For example, a 2.3 ms budget becomes 3 ms, and a zero or negative budget gives 0, so poll
  // returns at once. The cap keeps the value within an int; the callers' loops poll again for
  // whatever time remains.
  auto ms = std::chrono::ceil<Millis>(budget).count();
  return static_cast<int>(std::min<long long>(ms, 60'000));
}

// A pidfd turns readable when the child ends. The result is -1 when the headers lack the call or
// the call fails, and Service then checks for the child's end with WNOHANG at least every 10 ms.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Non-blocking, so ReadAvailable and WriteQueued loop until EAGAIN instead of stalling.
// Close-on-exec, so programs started later, other sessions' children among them, do not inherit
// the master.
void SetNonBlockingCloseOnExec(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Only an unset variable takes the fallback; one set to an empty value is kept as it is.
std::string EnvOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

}  // namespace

// A friend of PtySession, so the plain functions libvterm calls can reach its private members;
// each gets the session as its user pointer.
struct PtySessionCallbacks {
  // Receives the bytes libvterm sends toward the program, such as answers to queries and encoded
  // keys. They are queued for writing, or collected in capture_ while TranslateKeys is encoding a
  // key.
  static void Output(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<PtySession*>(user);
    (self->capture_ != nullptr ? *self->capture_ : self->outQueue_).append(bytes, len);
  }

  // Keeps the properties that Cursor() and AltScreen() report; returning 1 tells libvterm the
  // property was accepted.
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<PtySession*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = value->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = value->number; break;
      case VTERM_PROP_ALTSCREEN: self->altScreen_ = value->boolean != 0; break;
      default: break;
    }
    return 1;
  }

  static int Bell(void* user) {
    ++static_cast<PtySession*>(user)->bells_;
    return 1;
  }
};

namespace {

// Only property changes and bells are wanted; the other screen events stay null.
const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &PtySessionCallbacks::SetTermProp,
    .bell = &PtySessionCallbacks::Bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const CursorState& cursor) {
  return out << "cursor at row " << cursor.row << " col " << cursor.col
             << (cursor.visible ? " visible" : " hidden") << " shape " << cursor.shape;
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  switch (status.kind) {
    case ExitStatus::Kind::Running: return out << "still running";
    case ExitStatus::Kind::Exited: return out << "exited with " << status.code;
    case ExitStatus::Kind::Signaled:
      return out << "killed by signal " << status.code << " (" << strsignal(status.code) << ")";
  }
  return out;
}

// The five base variables are overridden by options.env, with later pairs winning, and then
// unsetEnv removes names. Keeping them in a std::map collapses duplicates and sorts envp by name.
PtySession::PtySession(const PtyOptions& options) : rows_(options.rows), cols_(options.cols) {
  std::map<std::string, std::string> env = {
      {"TERM", "xterm-256color"},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
      {"PATH", EnvOr("PATH", "/usr/local/bin:/usr/bin:/bin")},
      {"HOME", EnvOr("HOME", "/")},
  };
  for (const auto& [name, value] : options.env) env[name] = value;
  for (const std::string& name : options.unsetEnv) env.erase(name);

  // Everything the child needs is built before fork: only async-signal-safe
  // calls may follow it.
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{options.program};
  argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string workDir = options.workDir.string();
  const std::string execFailure = "cannot start " + options.program + "\r\n";

  // openpty and fork rather than forkpty, to read the modes before the child
  // can change them.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  int slaveFd = -1;
  if (openpty(&masterFd_, &slaveFd, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty: " + std::string(strerror(errno)));
  }
  tcgetattr(slaveFd, &initialModes_);

  pid_ = fork();
  if (pid_ < 0) {
    int error = errno;
    close(masterFd_);
    close(slaveFd);
    throw std::runtime_error("fork: " + std::string(strerror(error)));
  }
  if (pid_ == 0) {
    close(masterFd_);
    // login_tty makes the child a session leader with the slave as its controlling terminal and as
    // stdin, stdout and stderr; status 126 marks a failure at this point or at chdir.
    if (login_tty(slaveFd) != 0) _exit(126);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    // A forked child inherits the test process's signal handlers and mask, so every handler is
    // reset to the default and the mask is emptied. sigaction fails for SIGKILL and SIGSTOP, and
    // that failure is ignored.
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // An empty workDir leaves the child in the test's current folder.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    // argv[0] is used as the path, so PATH is not searched. If execve returns, the message goes to
    // the terminal, where it shows on screen, and the status is 127.
    execve(argv[0], argv.data(), envp.data());
    ssize_t ignored = write(STDERR_FILENO, execFailure.data(), execFailure.size());
    (void)ignored;
    _exit(127);
  }
  // The parent drops its copy of the slave, so once the child and everything it started have
  // closed theirs, reads on the master fail with EIO.
  close(slaveFd);
  SetNonBlockingCloseOnExec(masterFd_);
  pidFd_ = OpenPidFd(pid_);
  if (pidFd_ >= 0) fcntl(pidFd_, F_SETFD, FD_CLOEXEC);

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, options.utf8 ? 1 : 0);
  vterm_output_set_callback(vt_, &PtySessionCallbacks::Output, this);
  state_ = vterm_obtain_state(vt_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // Before the reset, which gives the pen its default colours.
  VTermColor lightGrey, black;
  // Default cells are drawn in palette entries 7 on 0, which is what Colors() reports for them.
  vterm_state_get_palette_color(state_, 7, &lightGrey);
  vterm_state_get_palette_color(state_, 0, &black);
  vterm_state_set_default_colors(state_, &lightGrey, &black);
  vterm_screen_reset(screen_, 1);
  // Gives LastOutputTime a value before any output has arrived; Settle counts quiet from the later
  // of this time and its own start.
  lastOutput_ = Clock::now();
}

PtySession::~PtySession() {
  // Only a child not yet reaped is killed, since a reaped pid may belong to another process.
  // waitpid then blocks until the child is gone.
  if (status_.kind == ExitStatus::Kind::Running && pid_ > 0) {
    // The child leads its own session, so its process group holds anything
    // it started in the foreground.
    kill(-pid_, SIGKILL);
    // Covers the window before login_tty, when the child's own group does not yet exist and the
    // group kill finds nobody.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (pidFd_ >= 0) close(pidFd_);
  if (masterFd_ >= 0) close(masterFd_);
  if (vt_ != nullptr) vterm_free(vt_);
}

// Writes at once what the terminal will take, then runs Service until the queue drains, reading
// output meanwhile. After eof_ the bytes are dropped. On timeout it reports a failure at the
// caller's line and discards the rest of the queue, so later calls do not send it.
void PtySession::Send(std::string_view bytes, std::source_location where) {
  if (eof_) return;
  outQueue_ += TranslateKeys(bytes);
  WriteQueued();
  const auto deadline = Clock::now() + kDefaultWait;
  while (!outQueue_.empty() && !eof_) {
    auto now = Clock::now();
    if (now >= deadline) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "the program did not take " << outQueue_.size() << " typed bytes within "
          << kDefaultWait.count() << " ms\n"
          << ScreenText();
      outQueue_.clear();
      return;
    }
    Service(std::chrono::duration_cast<Millis>(deadline - now));
  }
}

// Only a whole cursor-key string is translated: Send(Keys::Up) may become ESC O A, while "x"
// followed by Keys::Up is sent exactly as given.
std::string PtySession::TranslateKeys(std::string_view bytes) {
  static constexpr std::pair<std::string_view, VTermKey> kCursorKeys[] = {
      {Keys::Up, VTERM_KEY_UP},     {Keys::Down, VTERM_KEY_DOWN}, {Keys::Right, VTERM_KEY_RIGHT},
      {Keys::Left, VTERM_KEY_LEFT}, {Keys::Home, VTERM_KEY_HOME}, {Keys::End, VTERM_KEY_END},
  };
  for (const auto& [normal, key] : kCursorKeys) {
    if (bytes == normal) {
      // libvterm knows whether application cursor keys are on; let it encode.
      std::string encoded;
      // Diverts the Output callback so the encoded bytes are returned here instead of being
      // queued; Send then queues them once.
      capture_ = &encoded;
      vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
      capture_ = nullptr;
      return encoded;
    }
  }
  return std::string(bytes);
}

// Resizes libvterm's screen, then sets the kernel's window size on the master. rows_ and cols_
// bound Row, Text, RowCodes and ScreenText.
void PtySession::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(masterFd_, TIOCSWINSZ, &size);
}

// One poll round. The master is watched for input always, and for output only while bytes are
// queued. The pidfd is watched only while the child runs.
void PtySession::Service(Millis budget) {
  pollfd fds[2] = {};
  // A closed slave keeps the master reporting POLLHUP: it is read at each
  // look instead of polled.
  fds[0].fd = eof_ || slaveClosed_ ? -1 : masterFd_;
  fds[0].events = static_cast<short>(POLLIN | (outQueue_.empty() ? 0 : POLLOUT));
  const bool running = status_.kind == ExitStatus::Kind::Running;
  fds[1].fd = running ? pidFd_ : -1;
  fds[1].events = POLLIN;
  int timeout = PollTimeout(budget);
  // Without a pidfd the end of the child is only noticed by looking.
  if (running && (pidFd_ < 0 || slaveClosed_)) timeout = std::min(timeout, 10);
  // EINTR counts as a round with nothing ready; any other error throws.
  if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
    throw std::runtime_error("poll: " + std::string(strerror(errno)));
  }
  if (!eof_ && (slaveClosed_ || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))) ReadAvailable();
  if (!outQueue_.empty()) WriteQueued();
  // Without a pidfd, every round tries a non-blocking reap.
  if (running && (fds[1].revents != 0 || pidFd_ < 0)) Reap(false);
}

// Drains the master until EAGAIN. Each chunk goes to raw_ and then to libvterm, which may queue
// answers through Output; the WriteQueued at the end sends them.
void PtySession::ReadAvailable() {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(masterFd_, buffer, sizeof buffer);
    if (n > 0) {
      raw_.append(buffer, static_cast<size_t>(n));
      vterm_input_write(vt_, buffer, static_cast<size_t>(n));
      lastOutput_ = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // EIO (or 0): no slave descriptor is open. Under load Linux says so
    // while the program that is ending still has bytes on their way here
    // (a refusal line cut after its first write, now and then): the end of
    // its output is only the EIO read once it has been reaped.
    if (status_.kind == ExitStatus::Kind::Running) {
      slaveClosed_ = true;
      break;
    }
    // The child has been reaped, so this EIO or zero read is the end of its output. Queued bytes
    // are discarded because nothing is left to read them.
    eof_ = true;
    outQueue_.clear();
    break;
  }
  WriteQueued();
}

// A partial write erases only what was taken. EAGAIN leaves the rest for a later POLLOUT. A zero
// write or any other error drops the whole queue, so loops waiting for it to empty can end.
void PtySession::WriteQueued() {
  while (!outQueue_.empty() && !eof_) {
    ssize_t n = write(masterFd_, outQueue_.data(), outQueue_.size());
    if (n > 0) {
      outQueue_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      outQueue_.clear();
    }
  }
}

// wait4 returns the status and the resource use together. Any result other than pid_, such as 0
// for still running or -1, leaves the status Running, as does a status that is neither an exit nor
// a signal.
void PtySession::Reap(bool block) {
  int wstatus = 0;
  rusage usage{};
  pid_t result = wait4(pid_, &wstatus, block ? 0 : WNOHANG, &usage);
  if (result != pid_) return;
  if (WIFEXITED(wstatus)) {
    status_ = ExitStatus::Exited(WEXITSTATUS(wstatus));
  } else if (WIFSIGNALED(wstatus)) {
    status_ = ExitStatus::Signaled(WTERMSIG(wstatus));
  } else {
    return;
  }
  // For example, user time of 1 s 200000 µs and system time of 0 s 300000 µs give 1 + 500000/1e6 =
  // 1.5 seconds.
  cpuAtExit_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // Whatever the program wrote before it ended, up to the EIO that now is
  // the end of its output.
  if (!eof_) ReadAvailable();
}

// The condition is checked before each round, so one that already holds returns without reading.
// eof_ is checked after the condition, so the final screen can still satisfy it.
testing::AssertionResult PtySession::WaitUntil(const std::function<bool()>& condition,
                                               std::string_view what, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return testing::AssertionSuccess();
    if (eof_) return Fail(std::string(what) + ": the program closed the terminal first");
    auto now = Clock::now();
    if (now >= deadline) {
      return Fail(std::string(what) + ": not within " + std::to_string(timeout.count()) + " ms");
    }
    Service(std::chrono::duration_cast<Millis>(deadline - now));
  }
}

// Each row is searched on its own, so text that wraps across two rows is not found.
testing::AssertionResult PtySession::WaitForText(std::string_view text, Millis timeout) {
  return WaitUntil(
      [&] {
        for (int row = 1; row <= rows_; ++row) {
          if (Row(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      "waiting for \"" + std::string(text) + "\" on the screen", timeout);
}

testing::AssertionResult PtySession::WaitForRow(int row, std::string_view text, Millis timeout) {
  return WaitUntil([&] { return Row(row).find(text) != std::string::npos; },
                   "waiting for \"" + std::string(text) + "\" on row " + std::to_string(row),
                   timeout);
}

testing::AssertionResult PtySession::Settle(Millis quiet, Millis timeout) {
  const auto start = Clock::now();
  const auto deadline = start + timeout;
  for (;;) {
    if (eof_) return testing::AssertionSuccess();
    auto quietSince = std::max(start, lastOutput_);
    auto now = Clock::now();
    if (now - quietSince >= quiet) return testing::AssertionSuccess();
    if (now >= deadline) {
      return Fail("waiting for " + std::to_string(quiet.count()) +
                  " ms without output: still writing after " + std::to_string(timeout.count()) +
                  " ms");
    }
    // For example, with quiet = 300 and the last output 100 ms after the call began, the next poll
    // lasts at most until 400 ms after the call, or until the deadline if that comes sooner.
    Service(std::chrono::duration_cast<Millis>(std::min(quietSince + quiet, deadline) - now));
  }
}

// Keeps servicing for the whole duration, with no condition to end it sooner.
void PtySession::PumpFor(Millis duration) {
  const auto deadline = Clock::now() + duration;
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    Service(std::chrono::duration_cast<Millis>(deadline - now));
  }
}

// A timeout does not kill the program; the destructor does that.
ExitStatus PtySession::WaitForExit(Millis timeout, std::source_location where) {
  const auto deadline = Clock::now() + timeout;
  while (status_.kind == ExitStatus::Kind::Running) {
    auto now = Clock::now();
    if (now >= deadline) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "the program did not end within " << timeout.count() << " ms\n"
          << ScreenText();
      break;
    }
    Service(std::chrono::duration_cast<Millis>(deadline - now));
  }
  return status_;
}

// Does a non-blocking reap, so an ended child is noticed without a Service round.
bool PtySession::Running() {
  if (status_.kind == ExitStatus::Kind::Running) Reap(false);
  return status_.kind == ExitStatus::Kind::Running;
}

// Signals only the child, not its process group, and does nothing once the child has been reaped,
// so a reused pid is never hit.
void PtySession::Kill(int signal) {
  if (status_.kind == ExitStatus::Kind::Running) kill(pid_, signal);
}

termios PtySession::TtyModes() const {
  termios modes{};
  if (tcgetattr(masterFd_, &modes) != 0) {
    throw std::runtime_error("tcgetattr: " + std::string(strerror(errno)));
  }
  return modes;
}

// While the program runs, this sums the first field of each thread's schedstat. If the task folder
// cannot be listed, or any thread's count cannot be read, the sum is discarded and the whole clock
// ticks of /proc/PID/stat are used instead.
double PtySession::CpuSeconds() const {
  if (status_.kind != ExitStatus::Kind::Running) return cpuAtExit_;
  // The scheduler's own count, in nanoseconds, for each of the program's
  // threads: exact, where /proc/PID/stat counts whole clock ticks.
  std::error_code error;
  unsigned long long nanoseconds = 0;
  bool counted = false;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long onCpu = 0;
    if (!(schedstat >> onCpu)) {
      counted = false;
      break;
    }
    nanoseconds += onCpu;
    counted = true;
  }
  if (counted) return static_cast<double>(nanoseconds) / 1e9;
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks; the fields after it
  // start with the state (field 3), so utime and stime are the 12th and 13th.
  auto close = stat.rfind(')');
  // No ')' means the stat file could not be read; cpuAtExit_ is still 0 while the program runs.
  if (close == std::string::npos) return cpuAtExit_;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i == 12) utime = std::stoull(field);
    if (i == 13) stime = std::stoull(field);
  }
  // For example, utime 150 and stime 50 at 100 ticks per second give 2.0 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Only the first code point of each cell is kept, so combining marks are dropped; an empty cell
// counts as a blank.
std::u32string PtySession::RowCodes(int row) const {
  std::u32string codes;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
    std::uint32_t code = cell.chars[0];
    codes += code == kWideRightHalf ? U'\0' : code == 0 ? U' ' : static_cast<char32_t>(code);
  }
  return codes;
}

// Reads columns col-1 onward, 0-based, and stops at the right edge. A wide character fills two
// cells but adds one character, because its right half is skipped. Every code point of a cell is
// appended, combining marks included.
std::string PtySession::Text(int row, int col, int cells) const {
  std::string text;
  for (int c = col - 1; c < col - 1 + cells && c < cols_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cell);
    if (cell.chars[0] == kWideRightHalf) continue;
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(text, cell.chars[i]);
    }
  }
  return text;
}

std::string PtySession::Row(int row) const { return Text(row, 1, cols_); }

std::string PtySession::ScreenText() const {
  std::ostringstream out;
  const std::string ruler(static_cast<size_t>(cols_), '-');
  out << "   +" << ruler << "+\n";
  for (int row = 1; row <= rows_; ++row) {
    // Row numbers are padded to two columns so the bars line up, as in " 9 |" and "10 |".
    out << (row < 10 ? " " : "") << row << " |" << Row(row) << "|\n";
  }
  out << "   +" << ruler << "+\n" << Cursor();
  if (altScreen_) out << ", alternate screen";
  if (eof_) out << ", terminal closed";
  out << ", program " << status_ << '\n';
  return out.str();
}

// libvterm counts from 0 and callers count from 1.
CursorState PtySession::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return CursorState{pos.row + 1, pos.col + 1, cursorVisible_, cursorShape_};
}

CellColors PtySession::Colors(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  // Default colours are reported as index 7 for the foreground and 0 for the background, other
  // palette colours keep their index, and direct RGB colours get -1. The RGB fields are always
  // filled, by converting through the screen's palette.
  auto convert = [&](VTermColor color, bool isDefault, int defaultIndex) {
    CellColor result;
    result.isDefault = isDefault;
    result.index = isDefault                       ? defaultIndex
                   : VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx
                                                    : -1;
    vterm_screen_convert_color_to_rgb(screen_, &color);
    result.red = color.rgb.red;
    result.green = color.rgb.green;
    result.blue = color.rgb.blue;
    return result;
  };
  CellColors colors;
  colors.fg = convert(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg), 7);
  colors.bg = convert(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg), 0);
  colors.reverse = cell.attrs.reverse != 0;
  colors.bold = cell.attrs.bold != 0;
  colors.blink = cell.attrs.blink != 0;
  return colors;
}

// Every failing wait carries a dump of the whole screen after its own message.
testing::AssertionResult PtySession::Fail(std::string_view what) const {
  return testing::AssertionFailure() << what << "\n" << ScreenText();
}

}  // namespace clubdex::e2e
