// Reading redirected input in blocks after the host's wait, retrying what may be retried.
#include "platform/redirected_bytes.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

// The wait comes before every read, so that a descriptor left non-blocking by whoever
// started the program is waited on instead of ending the input early.
KeyRead RedirectedBytes::next() {
  while (next_ == filled_ && !ended_) {
    waitReadable_();
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      break;
    }
    next_ = 0;
    filled_ = static_cast<std::size_t>(n);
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
