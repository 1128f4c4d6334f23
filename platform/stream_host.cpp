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

void StreamHost::present(const Screen& screen, Moment moment) {
  if (moment != Moment::PollKey && moment != Moment::StopMessage) return;
  // Most polls find the screen as it was: compare the value before building any text.
  if (shownAny_ && screen == lastScreen_) return;
  lastScreen_ = screen;
  std::string snapshot = screenText(screen);
  if (shownAny_ && snapshot == lastSnapshot_) return;
  shownAny_ = true;
  lastSnapshot_ = snapshot;
  snapshot += "\f\n";
  writeAll(fd_, snapshot);
}
