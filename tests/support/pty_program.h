// The real program on the slave side of a pseudo-terminal, its controlling terminal, with
// everything it writes read back by the model terminal; keys typed at the terminal or bytes
// from a pipe, and waits that end at a deadline.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "support/process.h"
#include "tests/platform/terminal_model.h"

class PtyProgram {
 public:
  using Clock = std::chrono::steady_clock;
  // Only a program that hangs reaches it, even in a sanitizer build on a busy machine.
  static constexpr std::chrono::milliseconds DEADLINE = std::chrono::seconds(20);

  struct Options {
    int rows = 25, columns = 80;
    bool pipedInput = false;  // standard input from a pipe (`feedInput`) instead of the terminal
    int outputFd = -1;        // where standard output goes instead of the terminal
    bool closedInput = false, closedOutput = false;  // started as `<&-` and `>&-` leave it
    const char* option = nullptr;                    // the one argument, if any
    int pixelWidth = 0, pixelHeight = 0;             // the window's size the terminal reports
  };

  // Starts `binary` as a user's terminal would: in a session of its own with the terminal
  // as its controlling terminal, every signal at its default and none blocked whatever the
  // test runner set, TERM=xterm and nothing else of the tests' own terminal, no descriptor
  // of ours beyond 0 to 2, and no core file from the endings by a crash signal.
  PtyProgram(const char* binary, Options options) : model(options.rows, options.columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_xpixel = static_cast<unsigned short>(options.pixelWidth);
    size.ws_ypixel = static_cast<unsigned short>(options.pixelHeight);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    ::tcgetattr(slave_, &before);
    int pipeFds[2] = {-1, -1};
    if (options.pipedInput && ::pipe(pipeFds) != 0) {
      closeTerminal();
      throw std::runtime_error("pipe");
    }
    pid = ::fork();
    if (pid == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(options.pipedInput ? pipeFds[0] : slave_, 0);
      ::dup2(options.outputFd >= 0 ? options.outputFd : slave_, 1);
      ::dup2(slave_, 2);
      if (options.closedInput) ::close(0);
      if (options.closedOutput) ::close(1);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      forgetTheTestsTerminal();
      ::setenv("TERM", "xterm", 1);
      ::unsetenv("TMUX");
      ::unsetenv("STY");
      ::execl(binary, "orbitalis", options.option, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (options.pipedInput) {
      ::close(pipeFds[0]);
      input_ = pipeFds[1];
    }
    if (pid < 0) {
      closeInput();
      closeTerminal();
      throw std::runtime_error("fork");
    }
  }

  // The same at 80x25 with all three standard streams on the terminal.
  explicit PtyProgram(const char* binary) : PtyProgram(binary, Options{}) {}

  // A program still running when the test is done is killed, so that none outlives it.
  ~PtyProgram() {
    if (!status_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    closeInput();
    closeTerminal();
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Types all of `bytes` at the terminal, reading the output meanwhile so that neither side
  // can fill up and wait for the other; false when the deadline passes first.
  bool type(std::string_view bytes) {
    const auto deadline = Clock::now() + DEADLINE;
    while (!bytes.empty()) {
      if (Clock::now() > deadline) return false;
      pollfd fd{master_, POLLIN | POLLOUT, 0};
      ::poll(&fd, 1, 50);
      if (fd.revents & POLLIN) readOutput(0);
      if (!(fd.revents & POLLOUT)) continue;
      const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 256));
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Types `bytes` at the terminal leaving the program's output unread, so that it is still in
  // the kernel when the keys arrive; false when the terminal takes not all of them at once.
  bool typeLeavingOutputUnread(std::string_view bytes) {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Whether the program has written something the model has not read yet.
  bool outputUnread() const {
    pollfd fd{master_, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
  }
  // Whether the terminal's output is stopped (Ctrl-S with flow control on): the program's side
  // cannot be written to.
  bool outputStopped() const {
    pollfd fd{slave_, POLLOUT, 0};
    return ::poll(&fd, 1, 0) == 0;
  }
  // Whether the program sleeps (in its wait for keys, once it has read them all and written
  // its frames), as the kernel tells its state.
  bool waitingForKeys() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    char text[512] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    const char* state = std::strrchr(text, ')');
    return n > 0 && state != nullptr && state[1] == ' ' && state[2] == 'S';
  }
  // Polls `done` until it holds; false at the deadline.
  static bool pollUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + DEADLINE;
    while (!done())
      if (Clock::now() > end) return false;
    return true;
  }
  // Reads what the program has written until it has written nothing for `quietMs`.
  void readUntilQuiet(int quietMs) {
    while (readOutput(quietMs)) {
    }
  }

  // Writes all of `bytes` on the piped standard input; false when the pipe takes no more.
  bool feedInput(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(input_, bytes.data(), bytes.size());
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Bytes written on the piped standard input that the program has not read yet.
  int unreadInput() const {
    int n = 0;
    ::ioctl(input_, FIONREAD, &n);
    return n;
  }
  // The end of the piped standard input, as the program sees it once it has read the rest.
  void closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Reads what the program has written within `timeoutMs` into the model; true when
  // something came.
  bool readOutput(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    model.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  // Reads until `done` holds for the model; false when the deadline passes first, or when
  // the program has ended without its last output making it hold.
  bool waitUntil(const std::function<bool(const TerminalModel&)>& done,
                 std::chrono::milliseconds deadline = DEADLINE) {
    const auto end = Clock::now() + deadline;
    while (!done(model)) {
      if (exited()) {
        drainOutput();
        return done(model);
      }
      if (Clock::now() > end) return false;
      readOutput(20);
    }
    return true;
  }
  bool waitForText(std::string_view text) {
    return waitUntil([&](const TerminalModel& m) { return m.contains(text); });
  }

  // The wait status once the program has ended and all its output is read; none when it has
  // not ended by the deadline.
  std::optional<int> waitForEnd(std::chrono::milliseconds deadline = DEADLINE) {
    return waitForChange(0, deadline);
  }
  // The same for a stop, or for an end that comes instead.
  std::optional<int> waitForStop(std::chrono::milliseconds deadline = DEADLINE) {
    return waitForChange(WUNTRACED, deadline);
  }
  // Whether the program has ended; a stopped program has not.
  bool exited() { return reap(0).has_value(); }

  // Bytes typed at the terminal that the program has not read yet.
  int waitingInput() const {
    int n = 0;
    ::ioctl(slave_, FIONREAD, &n);
    return n;
  }
  termios modes() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }
  // A new size for the terminal and the model alike; the program hears of it by SIGWINCH.
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
    model.resize(rows, columns);
  }

  TerminalModel model;
  std::string output;  // every byte the terminal showed, as it came
  termios before{};    // the terminal's modes before the program started
  pid_t pid = -1;

 private:
  // The status the system reports now (stops only with WUNTRACED in `flags`); an end is
  // kept, since the process is gone once it has been reported.
  std::optional<int> reap(int flags) {
    if (status_) return status_;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG | flags) != pid) return std::nullopt;
    if (!WIFSTOPPED(status)) status_ = status;
    return status;
  }

  // Reads the output until the system reports a change of the program, then the rest of
  // what it wrote before it.
  std::optional<int> waitForChange(int flags, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    std::optional<int> status;
    while (!(status = reap(flags))) {
      if (Clock::now() > end) return std::nullopt;
      readOutput(20);
    }
    drainOutput();
    return status;
  }

  // What the program has written and the model has not read yet; the slave side stays open
  // here, so the master never reports an end and reading stops once nothing is left.
  void drainOutput() {
    while (readOutput(0)) {
    }
  }

  void closeTerminal() {
    ::close(master_);
    ::close(slave_);
  }

  int master_ = -1, slave_ = -1, input_ = -1;
  std::optional<int> status_;  // once the program has ended
};

// The menu is up on the alternate screen when its quit item stands in its place.
inline bool menuShown(const TerminalModel& m) { return m.alternate && m.text(15, 20, 13) == "(Q)uit to DOS"; }

// The modes `stty -g` shows: the four flag words and the control characters.
inline bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}
