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

#include "support/process.h"
#include "support/session.h"
#include "tests/platform/graphics_model.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

// A program started in the background on DISPLAY alone, killed and waited for at the end.
class Background {
 public:
  Background(std::vector<std::string> args, const std::string& display, int displayFd = -1) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (displayFd >= 0) ::dup2(displayFd, 3);
    for (int fd = displayFd >= 0 ? 4 : 3; fd < 1024; ++fd) ::close(fd);
    // The X server of the test is the only display: a Wayland one of the session around the
    // tests would draw kitty's window where the screenshots do not look.
    ::unsetenv("WAYLAND_DISPLAY");
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    execArgs(args);
  }
  ~Background() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  pid_t pid_ = -1;
};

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
    int displayPipe[2];
    ASSERT_EQ(::pipe(displayPipe), 0);
    server_ =
        std::make_unique<Background>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen",
                                                              "0", "1024x768x24", "-nolisten", "tcp"},
                                     "", displayPipe[1]);
    ::close(displayPipe[1]);
    std::string number;
    char c;
    while (::read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(displayPipe[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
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
  std::unique_ptr<Background> server_, terminal_;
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
