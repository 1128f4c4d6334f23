// Reading redirected input in blocks after the host's wait, retrying what may be retried.
#include "platform/posix/redirected_bytes.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/stop.h"

// The wait comes before every read, so that a descriptor left non-blocking by whoever
// started the program is waited on instead of ending the input early. Only a read of nothing
// is the end; any other failure (standard input a directory) ends the program as an error.
KeyRead RedirectedBytes::next() {
  while (next_ == filled_ && !ended_) {
    waitReadable_();
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n < 0)
      throw ProgramEnd{ProgramEndReason::HostError,
                       std::string("cannot read standard input: ") + std::strerror(errno)};
    if (n == 0) {
      ended_ = true;
      break;
    }
    next_ = 0;
    filled_ = static_cast<std::size_t>(n);
    lineEnds_.note(buffer_.data(), filled_);
  }
  if (next_ == filled_) return KeyRead::endOfInput();
  return KeyRead::of(Keystroke::character(buffer_[next_++]));
}

// A failed poll falls through to the read, which reports what is wrong.
void pollReadable(int fd) {
  pollfd readable{fd, POLLIN, 0};
  while (::poll(&readable, 1, -1) < 0 && errno == EINTR) {
  }
}

// A failed poll counts as readable: the read that follows reports what is wrong.
bool readableNow(int fd) {
  pollfd readable{fd, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&readable, 1, 0)) < 0 && errno == EINTR) {
  }
  return ready != 0;
}
