// Standard descriptors at the start, every write of a picture, and the ending's message at the end.
#include "platform/posix/standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/host.h"
#include "console/stop.h"

// Keeps descriptors 0 to 2 occupied and sends text out through one loop, writeWhole, which returns
// its outcome instead of throwing. Its callers differ in what they make of that outcome:
// writeStandardError drops it, outputStatus turns it into an exit status, writeAll into a
// ProgramEnd. Nothing is remembered between calls.
void openClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open takes the lowest free number, so it normally lands on `fd` itself and must stay open;
    // only a different number is copied over and closed.
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

int reportEnding(const ProgramEnd& end, const EndingNotes& notes) {
  const EndingReport report = endingReport(end, notes);
  writeStandardError(report.lines);
  return report.status;
}

WriteOutcome writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A partial write keeps the rest: 4 of 10 bytes taken leaves 6 for the next round.
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The poll's own result is not needed, as the next write decides again.
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, -1);
      continue;
    }
    if (n < 0 && errno == EPIPE) return {WriteOutcome::Kind::ReaderGone, EPIPE};
    // A write returning 0 sets no errno, so EIO stands in for a stale value.
    return {WriteOutcome::Kind::Failed, n < 0 ? errno : EIO};
  }
  return {};
}

void writeStandardError(std::string_view text) { writeWhole(STDERR_FILENO, text); }

int printToStandardOutput(std::string_view text) { return outputStatus(writeWhole(STDOUT_FILENO, text)); }

int outputStatus(const WriteOutcome& outcome) {
  if (outcome.kind != WriteOutcome::Kind::Failed) return 0;
  writeStandardError(std::string("orbitalis: cannot write to standard output: ") +
                     std::strerror(outcome.error) + "\n");
  return 1;
}

// Only standard output is ever written this way (snapshots, or the terminal's picture).
void writeAll(int fd, std::string_view bytes) {
  const WriteOutcome outcome = writeWhole(fd, bytes);
  if (outcome.kind == WriteOutcome::Kind::ReaderGone) throw ProgramEnd{ProgramEndReason::OutputClosed, {}};
  if (outcome.kind == WriteOutcome::Kind::Failed)
    throw ProgramEnd{ProgramEndReason::HostError,
                     std::string("cannot write to standard output: ") + std::strerror(outcome.error)};
}

void writeToStandardOutput(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }

bool writesTakeTime(int fd) {
  struct stat status {};
  // A terminal is a character device too, so it gives false, as does a failed fstat.
  return fstat(fd, &status) == 0 && !S_ISCHR(status.st_mode);
}
