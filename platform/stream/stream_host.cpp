// Snapshots of the screen on a stream.
#include "platform/stream/stream_host.h"

#include "console/screen_text.h"

// The text is built into the buffer that is not the last snapshot, so the storage of both
// is reused from snapshot to snapshot and no screen is copied.
void StreamHost::present(const Screen& screen, Moment moment) {
  if (moment != Moment::PollKey && moment != Moment::StopMessage) return;
  next_.clear();
  appendScreenText(next_, screen);
  next_ += "\f\n";
  if (shownAny_ && next_ == last_) return;
  shownAny_ = true;
  write_(next_);
  next_.swap(last_);
}
