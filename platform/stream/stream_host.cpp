// Snapshots of the screen on a stream.
#include "platform/stream/stream_host.h"

#include "console/screen_text.h"

// The held bytes stay in one block, allocated once: the last snapshot may take them past
// HELD_BYTES by at most a snapshot of 25 full rows of three-byte characters.
StreamHost::StreamHost(WriteText write, Writes writes, Behind* behind)
    : write_(std::move(write)), writes_(writes), behind_(behind) {
  if (writes_ == Writes::Held) held_.reserve(HELD_BYTES + TEXT_ROWS * (TEXT_COLUMNS * 3 + 1) + 2);
}

// Scripts go back and forth between two screens (menu, report, menu), so the screen before
// the last is kept with its text: comparing two screens costs less than building the text.
// A new screen replaces the one before the last.
void StreamHost::present(const Screen& screen, Moment moment) {
  if (moment != Moment::PollKey && moment != Moment::StopMessage) return;
  const Shown& last = shown_[last_];
  Shown& next = shown_[1 - last_];
  if (last.any && last.screen == screen) return;
  if (!next.any || !(next.screen == screen)) {
    replaceText(next, screen);
    next.screen = screen;
    next.any = true;
  }
  const bool sameText = last.any && next.text == last.text;
  last_ = 1 - last_;
  if (sameText) return;
  held_ += next.text;
  if (writes_ == Writes::AtOnce) {
    flush();
  } else if (held_.size() >= HELD_BYTES) {
    if (behind_ == nullptr) return flush();
    const Dropped dropped{held_};
    behind_->writeBehind(held_);
  }
}

// A row nothing was drawn on is read from its codes alone, which costs less than comparing
// it; a row drawn on costs far more to read than to compare.
void StreamHost::replaceText(Shown& shown, const Screen& screen) {
  std::array<std::size_t, TEXT_ROWS + 1> starts;
  building_.clear();
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    const auto i = static_cast<std::size_t>(row - 1);
    starts[i] = building_.size();
    if (screen.lastUsedColumn(row) != 0 && shown.any && screen.raster().drawnOn(row, 1, TEXT_COLUMNS) &&
        screen.sameRow(shown.screen, row)) {
      building_.append(shown.text, shown.rowStarts[i], shown.rowStarts[i + 1] - shown.rowStarts[i]);
    } else {
      appendRowText(building_, screen, row);
      building_ += '\n';
    }
  }
  starts[TEXT_ROWS] = building_.size();
  building_ += "\f\n";
  std::swap(building_, shown.text);
  shown.rowStarts = starts;
}

// The held bytes are dropped even when a write fails (which ends the program), so that
// `restore` has nothing to write again.
void StreamHost::flush() {
  const Dropped dropped{held_};
  if (behind_ != nullptr) behind_->settle();
  if (!held_.empty()) write_(held_);
}
