// Standard descriptors at the start and the ending's message at the end.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void openClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open returns the lowest free number and lower ones were handled first, so normally it is fd
    // itself, which must stay open; any other number is copied onto fd and closed.
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void repeatEndingMessage(const std::string& message) {
  if (message.empty()) return;
  std::string line;
  // Bytes above 127 fail this test whether char is signed or not; a line break vanishes without a
  // space.
  for (char c : message)
    if (c >= ' ' && c <= '~') line += c;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

WriteOutcome writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The poll's result can be ignored, since the next write reports any error.
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, -1);
      continue;
    }
    // EPIPE gets here only if SIGPIPE is ignored, blocked or handled; by default it kills the
    // process first.
    if (n < 0 && errno == EPIPE) return {WriteOutcome::Kind::ReaderGone, EPIPE};
    // A write returning 0 sets no errno, so EIO is reported instead of looping.
    return {WriteOutcome::Kind::Failed, n < 0 ? errno : EIO};
  }
  return {};
}

int printToStandardOutput(std::string_view text) {
  const WriteOutcome outcome = writeWhole(STDOUT_FILENO, text);
  if (outcome.kind != WriteOutcome::Kind::Failed) return 0;
  std::fprintf(stderr, "orbitalis: cannot write to standard output: %s\n", std::strerror(outcome.error));
  return 1;
}
