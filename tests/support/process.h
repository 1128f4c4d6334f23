// Runs the real program with bytes on its standard input and collects what it writes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

struct ProcessResult {
  std::string out, err;
  int status = -1;  // exit status, or -1 when it did not exit normally
  bool finished = false;
};

// What the terminal the tests run in says of itself, and what the program or a terminal it
// starts reads: inside tmux or GNU screen, or under a terminal that names itself, each would
// change what the program shows. The programs a test starts see none of it; a test that
// depends on one of them sets it.
// clang-format off
inline constexpr const char* TERMINAL_ENVIRONMENT[] = {
    "TMUX", "TMUX_PANE",                 // tmux
    "STY", "WINDOW", "TERMCAP",          // GNU screen
    "TERM", "COLORTERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION",
    "KITTY_WINDOW_ID", "KITTY_PID", "KITTY_PUBLIC_KEY", "KITTY_INSTALLATION_DIR",
    "KONSOLE_VERSION", "KONSOLE_DBUS_SESSION", "WINDOWID", "VTE_VERSION",
    "COLUMNS", "LINES",                  // a shell's idea of the size
};
// clang-format on

// In a forked child: drops what the tests' own terminal would tell the program.
inline void forgetTheTestsTerminal() {
  for (const char* name : TERMINAL_ENVIRONMENT) unsetenv(name);
}

// In a forked child: becomes the program `args` names, or ends with status 127; it sees
// nothing of the tests' terminal, only what the test sets.
[[noreturn]] inline void execArgs(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  forgetTheTestsTerminal();
  execv(argv[0], argv.data());
  _exit(127);
}

// Starts `args` with `input` on a pipe as standard input (closed after it) and pipes for
// standard output and error; waits at most `deadline` for it to end, then kills it.
inline ProcessResult runProgram(const std::vector<std::string>& args, const std::string& input,
                                std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this process ignores
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execArgs(args);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  ProcessResult result;
  std::size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  // A program that ends before reading all its input closes the pipe: the write then fails
  // with EPIPE instead of killing this process.
  struct sigaction ignorePipe = {}, previousPipe = {};
  ignorePipe.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignorePipe, &previousPipe);
  const auto end = std::chrono::steady_clock::now() + deadline;
  bool outOpen = true, errOpen = true;
  while ((outOpen || errOpen) && std::chrono::steady_clock::now() < end) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (!outOpen) fds[0].fd = -1;
    if (!errOpen) fds[1].fd = -1;
    if (poll(fds, 3, 100) <= 0) continue;
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        (i == 0 ? outOpen : errOpen) = false;
        continue;
      }
      (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n <= 0 || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  sigaction(SIGPIPE, &previousPipe, nullptr);
  close(out[0]);
  close(err[0]);
  if (outOpen || errOpen) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  result.finished = !(outOpen || errOpen);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// The snapshots of a stream: each one is 25 rows followed by a form-feed line.
inline std::vector<std::string> snapshotsOf(const std::string& out) {
  std::vector<std::string> snapshots;
  std::size_t start = 0, at;
  while ((at = out.find("\f\n", start)) != std::string::npos) {
    snapshots.push_back(out.substr(start, at - start));
    start = at + 2;
  }
  return snapshots;
}
