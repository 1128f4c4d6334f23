// The real program on the slave side of a pseudo-terminal, its controlling terminal, with
// everything it writes read back by the model terminal; keys typed at the terminal or
// bytes from a pipe.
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

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "tests/platform/terminal_model.h"

class PtyRun {
 public:
  using Clock = std::chrono::steady_clock;

  // With `outputFd`, standard output goes there instead of to the terminal.
  PtyRun(const char* binary, int rows, int columns, bool pipedInput, int outputFd = -1)
      : model(rows, columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    ::tcgetattr(slave_, &before);
    int pipeFds[2] = {-1, -1};
    if (pipedInput && ::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    pid = ::fork();
    if (pid == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(pipedInput ? pipeFds[0] : slave_, 0);
      ::dup2(outputFd >= 0 ? outputFd : slave_, 1);
      ::dup2(slave_, 2);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::setenv("TERM", "xterm", 1);
      ::execl(binary, "orbitalis", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pipedInput) {
      ::close(pipeFds[0]);
      input_ = pipeFds[1];
    }
  }

  ~PtyRun() {
    if (pid > 0 && !status_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    closeInput();
    ::close(master_);
    ::close(slave_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Bytes typed at the terminal, all of them, reading the output meanwhile so that neither
  // side can fill up and wait for the other.
  bool type(std::string_view bytes) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!bytes.empty()) {
      if (Clock::now() > deadline) return false;
      pollfd fds[2] = {{master_, POLLOUT, 0}, {master_, POLLIN, 0}};
      ::poll(fds, 2, 50);
      if (fds[1].revents & POLLIN) readOutput(0);
      if (!(fds[0].revents & POLLOUT)) continue;
      const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 256));
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Bytes on the piped standard input, then its end.
  void feedInputAndClose(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(input_, bytes.data(), bytes.size());
      if (n <= 0) break;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    closeInput();
  }
  void closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Reads what the program has written within `timeoutMs`; true when something came.
  bool readOutput(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    model.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }

  // Reads until `done` holds for the model; false when the program ends or the deadline
  // passes first.
  bool waitUntil(const std::function<bool(const TerminalModel&)>& done,
                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    const auto end = Clock::now() + deadline;
    while (!done(model)) {
      if (Clock::now() > end || exited()) return false;
      readOutput(20);
    }
    return true;
  }

  // The wait status once the program has ended and all its output is read; none when it
  // has not ended by the deadline.
  std::optional<int> waitForEnd(std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    const auto end = Clock::now() + deadline;
    while (!exited()) {
      if (Clock::now() > end) return std::nullopt;
      readOutput(20);
    }
    while (readOutput(0)) {
    }
    return status_;
  }

  bool exited() {
    if (status_) return true;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) status_ = status;
    return status_.has_value();
  }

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
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
    model.resize(rows, columns);
  }

  TerminalModel model;
  termios before{};
  pid_t pid = -1;

 private:
  int master_ = -1, slave_ = -1, input_ = -1;
  std::optional<int> status_;
};

// The modes `stty -g` shows: the four flag words and the control characters.
inline bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// The menu is up when its quit item stands in its place.
inline bool menuShown(const TerminalModel& m) { return m.alternate && m.text(15, 20, 13) == "(Q)uit to DOS"; }
