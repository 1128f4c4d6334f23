// Snapshots of the screen on a stream.
#include "platform/stream/stream_host.h"

#include "console/screen_text.h"
#include "platform/posix/standard_streams.h"

// Scripts go back and forth between two screens (menu, report, menu), so the screen before
// the last is kept with its text: comparing two screens costs less than building the text.
// A new text is built into the storage of the one before the last, which it replaces.
void StreamHost::present(const Screen& screen, Moment moment) {
  if (moment != Moment::PollKey && moment != Moment::StopMessage) return;
  const Shown& last = shown_[last_];
  Shown& next = shown_[1 - last_];
  if (last.any && last.screen == screen) return;
  if (!next.any || !(next.screen == screen)) {
    next.screen = screen;
    next.text.clear();
    appendScreenText(next.text, screen);
    next.text += "\f\n";
    next.any = true;
  }
  const bool sameText = last.any && next.text == last.text;
  last_ = 1 - last_;
  if (sameText) return;
  held_ += next.text;
  if (writes_ == Writes::AtOnce || held_.size() >= HELD_BYTES) flush();
}

// The held bytes leave the buffer before the write, so that a failed write, which ends the
// program, leaves nothing for `restore` to write again.
void StreamHost::flush() {
  if (held_.empty()) return;
  writing_.swap(held_);
  held_.clear();
  writeAll(fd_, writing_);
}
