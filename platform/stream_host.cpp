// Snapshots of the screen on a stream.
#include "platform/stream_host.h"

#include "console/screen_text.h"
#include "platform/standard_streams.h"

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
