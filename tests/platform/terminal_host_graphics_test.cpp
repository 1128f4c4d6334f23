// The terminal host with `--graphics` in this process, on a pseudo-terminal that reports a
// pixel size: images where they fit, the text picture where the size is not told, every
// image gone at the end and at a resize.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/terminal_host.h"
#include "support/session.h"
#include "tests/platform/graphics_model.h"

namespace {

// Everything the host writes, read as it comes so that no write of the host ever blocks.
class PtyGraphics : public testing::Test {
 protected:
  void open(TerminalPixels size) {
    winsize ws{static_cast<unsigned short>(size.rows), static_cast<unsigned short>(size.columns),
               static_cast<unsigned short>(size.width), static_cast<unsigned short>(size.height)};
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    reader_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, 20) <= 0) continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        const std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  void TearDown() override {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    ::close(master_);
    ::close(slave_);
  }
  void resize(TerminalPixels size) {
    winsize ws{static_cast<unsigned short>(size.rows), static_cast<unsigned short>(size.columns),
               static_cast<unsigned short>(size.width), static_cast<unsigned short>(size.height)};
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }

  // What the host wrote since the last call: a marker written behind it shows when all is read.
  std::string written() {
    static constexpr std::string_view MARKER = "\x1b[0;40m<end of writes>";
    EXPECT_EQ(::write(slave_, MARKER.data(), MARKER.size()), static_cast<ssize_t>(MARKER.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::lock_guard lock(mutex_);
      const std::size_t at = received_.find(MARKER);
      if (at == std::string::npos) continue;
      std::string bytes = received_.substr(0, at);
      received_.erase(0, at + MARKER.size());
      return bytes;
    }
    ADD_FAILURE() << "the writes did not arrive";
    return {};
  }

  TerminalSetup setup(GraphicsProtocol protocol) const {
    return {.keysFd = slave_, .decodeKeys = true, .pictureFd = slave_, .rawFd = slave_, .graphics = protocol};
  }

  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::string received_;
};

Screen screenFor(std::string_view keys) {
  HeadlessHost host;
  host.type(keys);
  runSession(host);
  return host.lastFrame(Moment::PollKey);
}

// The scaled raster must stand at the placement with black around it.
::testing::AssertionResult showsScreen(const GraphicsTerminalModel& model, GraphicsProtocol protocol,
                                       TerminalPixels size, const Screen& screen) {
  const GraphicsPlacement at = *placeGraphics(protocol, size);
  const RgbImage picture = model.picture();
  const Raster pixels = screen.displayPixels();
  const int x0 = (at.left - 1) * at.cellWidth, y0 = (at.top - 1) * at.cellHeight;
  int differing = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const int px = x - x0, py = y - y0;
      const bool inside = px >= 0 && py >= 0 && px < at.width() && py < at.height();
      const bool lit = inside && pixels.pixel(px / at.factorX, py / at.factorY);
      differing += picture.at(x, y) != (lit ? 0xFFFFFFu : 0u);
    }
  if (model.faults.empty() && differing == 0) return ::testing::AssertionSuccess();
  std::string faults;
  for (const auto& fault : model.faults) faults += fault + "; ";
  return ::testing::AssertionFailure() << differing << " pixels differ; " << faults;
}

TEST_F(PtyGraphics, ImagesWhileItRunsAndNoneLeftAtTheEnd) {
  const TerminalPixels size{26, 80, 640, 416};
  open(size);
  for (GraphicsProtocol protocol : {GraphicsProtocol::Sixel, GraphicsProtocol::Kitty}) {
    SCOPED_TRACE(protocol == GraphicsProtocol::Sixel ? "sixel" : "kitty");
    GraphicsTerminalModel model(size.rows, size.columns, 8, 16);
    TerminalHost host(setup(protocol));
    const Screen menu = screenFor(""), iron = screenFor("sfe\r");
    host.present(menu, Moment::PollKey);
    model.feed(written());
    EXPECT_TRUE(showsScreen(model, protocol, size, menu));
    host.present(iron, Moment::PollKey);
    model.feed(written());
    EXPECT_TRUE(showsScreen(model, protocol, size, iron));
    host.restore();
    model.feed(written());
    EXPECT_EQ(model.imagesShown(), 0u);
    EXPECT_TRUE(model.faults.empty()) << model.faults.front();
  }
}

// With keys from a pipe the last picture stays on the normal screen in either protocol, as
// the text picture does.
TEST_F(PtyGraphics, PipedKeysLeaveTheLastPictureInEitherProtocol) {
  const TerminalPixels size{26, 80, 640, 416};
  open(size);
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  for (GraphicsProtocol protocol : {GraphicsProtocol::Sixel, GraphicsProtocol::Kitty}) {
    SCOPED_TRACE(protocol == GraphicsProtocol::Sixel ? "sixel" : "kitty");
    GraphicsTerminalModel model(size.rows, size.columns, 8, 16);
    TerminalSetup piped = setup(protocol);
    piped.keysFd = keys[0];
    piped.decodeKeys = false;
    TerminalHost host(piped);
    const Screen iron = screenFor("sfe\r");
    host.present(iron, Moment::PollKey);
    model.feed(written());
    EXPECT_TRUE(showsScreen(model, protocol, size, iron));
    host.restore();
    const std::string ending = written();
    EXPECT_EQ(ending.find("\x1b_G"), std::string::npos) << "no image deleted";
    EXPECT_EQ(ending.find("\x1b[2J"), std::string::npos) << "nothing erased";
    EXPECT_NE(ending.find("\x1b[?25h"), std::string::npos) << "the cursor shown";
  }
  ::close(keys[0]);
  ::close(keys[1]);
}

// A terminal that tells no pixel size gets the text picture, and images once a resize tells it.
TEST_F(PtyGraphics, TheTextPictureUntilTheSizeIsToldThenImagesAndBackOnResize) {
  open({26, 80, 0, 0});
  TerminalHost host(setup(GraphicsProtocol::Kitty));
  const Screen menu = screenFor("");
  host.present(menu, Moment::PollKey);
  std::string bytes = written();
  EXPECT_EQ(bytes.find("\x1b_G"), std::string::npos);
  EXPECT_NE(bytes.find("ORBITALIS"), std::string::npos);

  const TerminalPixels told{26, 80, 640, 416};
  resize(told);
  std::raise(SIGWINCH);  // the host's handler notes it; the next poll redraws
  host.nextKeystroke(KeyWait::No);
  bytes = written();
  GraphicsTerminalModel model(told.rows, told.columns, 8, 16);
  model.feed(bytes.substr(bytes.find("\x1b[0;40m\x1b[2J")));
  EXPECT_TRUE(showsScreen(model, GraphicsProtocol::Kitty, told, menu));

  resize({26, 80, 0, 0});
  std::raise(SIGWINCH);
  host.nextKeystroke(KeyWait::No);
  bytes = written();
  EXPECT_TRUE(bytes.starts_with(KITTY_DELETE_ALL)) << "the images go before the text picture comes";
  EXPECT_NE(bytes.find("ORBITALIS"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b_Ga=T"), std::string::npos);
}

}  // namespace
