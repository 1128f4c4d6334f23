// The real program in real terminals under Xvfb: xterm as a VT340 with the 8x16 font
// (`--graphics=sixel`) and kitty (`--graphics=kitty`), keys typed with xdotool, the screen
// read back with ImageMagick's import and compared pixel for pixel with the scaled
// `displayPixels()` of the same keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/background.h"
#include "support/process.h"
#include "support/session.h"
#include "tests/platform/graphics_model.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

// The scaled raster (1x2) with its top-left corner at (x0, y0) of the screenshot, and black
// everywhere else in the terminal's `width` x `height` pixels.
::testing::AssertionResult showsScreen(const RgbImage& shot, const Screen& screen, int x0, int y0, int width,
                                       int height) {
  if (shot.width < width || shot.height < height)
    return ::testing::AssertionFailure() << "a small screenshot";
  const Raster pixels = screen.displayPixels();
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int px = x - x0, py = y - y0;
      const bool lit = px >= 0 && py >= 0 && px < 640 && py < 400 && pixels.pixel(px, py / 2);
      differing += shot.at(x, y) != (lit ? 0xFFFFFFu : 0u);
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ";
}

Screen lastScreen(std::string_view keys, Moment moment) {
  HeadlessHost host;
  host.type(keys);
  runSession(host);
  return host.lastFrame(moment);
}

// An X server of its own for each test, and the tools that type into it and read it back.
class RealTerminal : public testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
    display_ = server_->name();
  }
  void TearDown() override {
    terminal_.reset();
    server_.reset();
  }

  void start(std::vector<std::string> args) {
    terminal_ = std::make_unique<Background>(std::move(args), display_);
  }

  RgbImage shot() const {
    const ProcessResult r = runProgram({"/usr/bin/import", "-display", display_, "-window", "root", "png:-"},
                                       "", std::chrono::seconds(10));
    return decodePng(r.out).value_or(RgbImage{});
  }
  // Polls the screen until `shows` holds for it, or the deadline passes.
  template <typename Shows>
  ::testing::AssertionResult waitFor(Shows shows) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ::testing::AssertionResult result = ::testing::AssertionFailure() << "no screenshot";
    while (std::chrono::steady_clock::now() < deadline) {
      result = shows(shot());
      if (result) break;
    }
    return result;
  }
  void xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), {"/usr/bin/env", "DISPLAY=" + display_, "/usr/bin/xdotool"});
    EXPECT_EQ(runProgram(args, "").status, 0);
  }

  // A lookup, then a line edited with more keystrokes than patches go over one whole
  // picture, each screen compared with the headless host's for the same keys.
  void typeASession(const std::function<::testing::AssertionResult(const RgbImage&, const Screen&)>& shows) {
    ASSERT_TRUE(waitFor([&](const RgbImage& s) { return shows(s, lastScreen("", Moment::PollKey)); }))
        << "the menu";
    xdotool({"mousemove", "10", "10"});  // no window manager: the window under the pointer has the keys
    xdotool({"type", "--delay", "20", "sfe"});
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitFor([&](const RgbImage& s) { return shows(s, lastScreen("sfe\r", Moment::PollKey)); }))
        << "iron's report sheet";
    const std::string typed = " nIronwxyzwxyzwxyzwxyz";
    xdotool({"type", "--delay", "10", typed});
    std::vector<std::string> keys = {"key", "--delay", "10"};
    HeadlessHost host;
    host.type("sfe\r" + typed);
    for (int i = 0; i < 16; ++i) {
      keys.push_back("BackSpace");
      host.press(Keystroke::character(8));
    }
    keys.push_back("Left");
    host.press(Keystroke::extended(Scan::Left));
    xdotool(keys);
    runSession(host);
    const Screen edited = host.lastFrame(Moment::EditKey);
    EXPECT_TRUE(waitFor([&](const RgbImage& s) { return shows(s, edited); })) << "an edited line";
  }

  std::string display_;

 private:
  std::unique_ptr<VirtualDisplay> server_;
  std::unique_ptr<Background> terminal_;
};

// xterm with the 8x16 font and no border: 80x26 cells are 640x416 pixels, the picture at
// the top-left corner, the last row free.
TEST_F(RealTerminal, XtermShowsTheSixelPixelForPixel) {
  start({"/usr/bin/xterm", "-ti", "vt340", "-fn", "8x16", "-b", "0", "-bw", "0", "+sb", "-geometry",
         "80x26+0+0", "-e", BINARY, "--graphics=sixel"});
  typeASession(
      [](const RgbImage& shot, const Screen& screen) { return showsScreen(shot, screen, 0, 0, 640, 416); });
}

// kitty on Mesa's software GL, with its default monospace font: where the picture stands
// follows from the first lit pixel; all the rest of the X screen is black.
TEST_F(RealTerminal, KittyShowsThePngsPixelForPixel) {
  start({"/usr/bin/env", "LIBGL_ALWAYS_SOFTWARE=1", "/usr/bin/kitty", "--config", "NONE", "-o",
         "font_size=12", "-o", "window_padding_width=0", "-o", "initial_window_width=80c", "-o",
         "initial_window_height=26c", "-o", "remember_window_size=no", BINARY, "--graphics=kitty"});
  typeASession([](const RgbImage& shot, const Screen& screen) {
    const Raster pixels = screen.displayPixels();
    int ex = -1, ey = -1, ax = -1, ay = -1;
    for (int y = 0; y < 400 && ex < 0; ++y)
      for (int x = 0; x < 640 && ex < 0; ++x)
        if (pixels.pixel(x, y / 2)) ex = x, ey = y;
    for (int y = 0; y < shot.height && ax < 0; ++y)
      for (int x = 0; x < shot.width && ax < 0; ++x)
        if (shot.at(x, y) != 0) ax = x, ay = y;
    if (ex < 0 || ax < 0) return ::testing::AssertionFailure() << "nothing lit";
    return showsScreen(shot, screen, ax - ex, ay - ey, shot.width, shot.height);
  });
}

}  // namespace
