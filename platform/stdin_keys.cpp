// Reading redirected standard input in blocks and handing it out byte by byte.
#include "platform/stdin_keys.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

KeyRead StdinKeys::nextKeystroke(KeyWait) {
  while (next_ == filled_ && !ended_) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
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

void StdinKeys::pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
