// The stream host's snapshots on a pipe: written when due or held until the program waits,
// a screen that comes back written from its kept text exactly as from a fresh one, and the
// key source that has the held snapshots written before it waits.
#include "platform/stream/stream_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/screen_text.h"
#include "platform/posix/standard_streams.h"
#include "platform/stream/stdin_keys.h"

namespace {

// The snapshots written whole to a descriptor, as the program writes them to standard output.
StreamHost::WriteText writesTo(int fd) {
  return [fd](std::string_view bytes) { writeAll(fd, bytes); };
}

// A pipe whose reading end never blocks: what the host has written so far, and no more.
class Pipe {
 public:
  Pipe() {
    EXPECT_EQ(::pipe2(fds_, O_NONBLOCK), 0);
    ::fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);  // room for everything a test writes
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int writer() const { return fds_[1]; }
  int reader() const { return fds_[0]; }
  std::string drain() {
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
    return bytes;
  }

 private:
  int fds_[2] = {-1, -1};
};

Screen screenWith(std::string_view text, int row = 1) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  screen.moveCursor(row, 1);
  screen.writeText(text);
  return screen;
}

std::string snapshotOf(const Screen& screen) { return screenText(screen) + "\f\n"; }

TEST(StreamHost, WritesEachChangedScreenOnceAndAScreenThatComesBackAsFromAFreshText) {
  Screen menu = screenWith("menu");
  menu.drawLine(0, 20, 639, 20);  // the text of drawn cells comes from their pixels
  const Screen report = screenWith("report");
  Screen menuCursorElsewhere = menu;
  menuCursorElsewhere.moveCursor(5, 5);  // the same text from another screen
  const Screen menuChanged = screenWith("menu", 2);

  struct Due {
    const Screen* screen;
    Moment moment;
  };
  const std::vector<Due> dues = {
      {&menu, Moment::PollKey},   {&menu, Moment::PollKey},       {&report, Moment::EditKey},
      {&report, Moment::PollKey}, {&menu, Moment::PollKey},       {&menuCursorElsewhere, Moment::PollKey},
      {&report, Moment::StopKey}, {&report, Moment::StopMessage}, {&menuChanged, Moment::PollKey},
      {&menu, Moment::PollKey},   {&report, Moment::PollKey},
  };
  const std::string expected = snapshotOf(menu) + snapshotOf(report) + snapshotOf(menu) + snapshotOf(report) +
                               snapshotOf(menuChanged) + snapshotOf(menu) + snapshotOf(report);
  for (const StreamHost::Writes writes : {StreamHost::Writes::AtOnce, StreamHost::Writes::Held}) {
    SCOPED_TRACE(writes == StreamHost::Writes::Held ? "held" : "at once");
    Pipe pipe;
    StreamHost host(writesTo(pipe.writer()), writes);
    std::string written;
    for (const Due& due : dues) {
      host.present(*due.screen, due.moment);
      written += pipe.drain();
    }
    host.restore();
    written += pipe.drain();
    EXPECT_EQ(written, expected);
  }
}

// A row drawn on is copied from the text of the screen before the last when that screen
// shows it alike: a cell frame as on a report sheet, its value, its lines and the text over
// them changed one at a time, each screen after one without lines (as the menu comes between
// two report sheets). Every snapshot must be the one read afresh.
TEST(StreamHost, RowsDrawnOnAreCopiedOnlyWhenTheScreenBeforeTheLastShowsThemAlike) {
  struct Framed {
    const char* name;
    std::string_view value;
    int bottom, side;       // the frame's lowest pixel row, its left side's pixel column
    std::string_view over;  // written over the frame's top
  };
  // clang-format off
  const Framed framed[] = {
      {"first", "26", 70, 280, ""},
      {"another value", "27", 70, 280, ""},
      {"the same again", "27", 70, 280, ""},
      {"the bottom a pixel lower in the same text row", "27", 71, 280, ""},
      {"a side a cell to the right", "27", 71, 288, ""},
      {"a side a pixel to the right in the same cells", "27", 71, 289, ""},
      {"text over the top line", "27", 71, 289, "x"},
      {"no text over it again", "27", 71, 289, ""},
  };
  // clang-format on
  const auto draw = [](const Framed& f) {
    Screen s = screenWith("title");
    s.drawLine(280, 20, 360, 20);
    s.drawLine(360, 20, 360, f.bottom);
    s.drawLine(280, f.bottom, 360, f.bottom);
    s.drawLine(f.side, 20, f.side, f.bottom);
    s.moveCursor(5, 40);
    s.writeText(f.value);
    s.moveCursor(3, 38);
    s.writeText(f.over);
    return s;
  };
  Pipe pipe;
  StreamHost host(writesTo(pipe.writer()), StreamHost::Writes::AtOnce);
  const Screen between = screenWith("menu");
  for (const Framed& f : framed) {
    SCOPED_TRACE(f.name);
    const Screen screen = draw(f);
    host.present(screen, Moment::PollKey);
    EXPECT_EQ(pipe.drain(), snapshotOf(screen));
    host.present(between, Moment::PollKey);
    EXPECT_EQ(pipe.drain(), snapshotOf(between));
  }
}

TEST(StreamHost, HoldsSnapshotsUntilFlushedOrRestoredAndWritesThemWhenTheyFillABlock) {
  Pipe pipe;
  StreamHost host(writesTo(pipe.writer()), StreamHost::Writes::Held);
  host.present(screenWith("one"), Moment::PollKey);
  host.present(screenWith("two"), Moment::PollKey);
  EXPECT_EQ(pipe.drain(), "");
  host.flush();
  EXPECT_EQ(pipe.drain(), snapshotOf(screenWith("one")) + snapshotOf(screenWith("two")));
  host.present(screenWith("three"), Moment::StopMessage);
  EXPECT_EQ(pipe.drain(), "");
  host.restore();
  EXPECT_EQ(pipe.drain(), snapshotOf(screenWith("three")));
  host.restore();
  EXPECT_EQ(pipe.drain(), "") << "nothing is written twice";

  // Full rows, so that each snapshot is about 2 KB: the first write comes with the snapshot
  // that brings the held bytes to a full block, and holds all of them.
  std::size_t held = 0;
  int count = 0;
  std::string written;
  while (written.empty()) {
    const Screen screen = screenWith(std::string(80 * 24, char('a' + count % 26)) + std::to_string(count));
    held += snapshotOf(screen).size();
    ++count;
    host.present(screen, Moment::PollKey);
    written = pipe.drain();
    ASSERT_LE(held - snapshotOf(screen).size(), StreamHost::HELD_BYTES) << "held past a full block";
  }
  EXPECT_GE(held, StreamHost::HELD_BYTES);
  EXPECT_EQ(written.size(), held);
}

// Redirected keys: the held snapshots are written only when the next byte is not there yet
// (the wait here sends it, as a user would on seeing the screen) and before a pause.
TEST(StdinKeys, RunsItsWaitingStepOnlyWhenTheNextByteHasNotArrivedAndBeforeAPause) {
  Pipe keys;
  int waited = 0;
  StdinKeys source(keys.reader(), [&] {
    ++waited;
    ASSERT_EQ(::write(keys.writer(), "x", 1), 1);
  });
  ASSERT_EQ(::write(keys.writer(), "ab", 2), 2);
  EXPECT_EQ(source.nextKeystroke(KeyWait::Key).key, Keystroke::character('a'));
  EXPECT_EQ(source.nextKeystroke(KeyWait::Key).key, Keystroke::character('b'));
  EXPECT_EQ(waited, 0);
  EXPECT_EQ(source.nextKeystroke(KeyWait::Key).key, Keystroke::character('x'));
  EXPECT_EQ(waited, 1);
  source.pause(0);
  EXPECT_EQ(waited, 2);
  keys.drain();
}

}  // namespace
