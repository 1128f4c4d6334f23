// A program run beside a test (an X server, a terminal, a console window), ended with it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

// A program started in the background with DISPLAY set, killed and waited for at the end.
class Background {
 public:
  Background(std::vector<std::string> args, const std::string& display, int displayFd = -1) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (displayFd >= 0) ::dup2(displayFd, 3);
    for (int fd = displayFd >= 0 ? 4 : 3; fd < 1024; ++fd) ::close(fd);
    // The X server of the test is the only display: a Wayland one of the session around the
    // tests would draw a window where the screenshots do not look.
    ::unsetenv("WAYLAND_DISPLAY");
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    execArgs(args);
  }
  // Waits up to `deadline` for the program to end by itself: its exit status, -1 when it
  // ended otherwise, or none while it still runs.
  std::optional<int> waitForExit(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
  }
  ~Background() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  pid_t pid_ = -1;
};

// An X server of its own, on the display number Xvfb finds free.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "1024x768x24") {
    int displayPipe[2];
    if (::pipe(displayPipe) != 0) return;
    server_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                             "-nolisten", "tcp"},
                    "", displayPipe[1]);
    ::close(displayPipe[1]);
    std::string number;
    char c;
    while (::read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(displayPipe[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  // The display's name for DISPLAY; empty when Xvfb did not start.
  const std::string& name() const { return name_; }

 private:
  std::optional<Background> server_;
  std::string name_;
};
