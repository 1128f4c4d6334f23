// Snapshots of the screen on a stream.
#include "platform/stream_host.h"

#include <unistd.h>

#include <cerrno>

#include "console/screen_text.h"
#include "console/stop.h"

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw ProgramEnd{ProgramEndReason::EndOfInput, {}};
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The text is built into the buffer that is not the last snapshot, so the storage of both
// is reused from snapshot to snapshot and no screen is copied.
void StreamHost::present(const Screen& screen, Moment moment) {
  if (moment != Moment::PollKey && moment != Moment::StopMessage) return;
  next_.clear();
  appendScreenText(next_, screen);
  next_ += "\f\n";
  if (shownAny_ && next_ == last_) return;
  shownAny_ = true;
  writeAll(fd_, next_);
  next_.swap(last_);
}
