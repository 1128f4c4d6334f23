// The real program in a real terminal: xterm as a VT340 with the 8x16 font under Xvfb,
// `--graphics=sixel`, keys typed with xdotool, the screen read back with ImageMagick's
// import and compared pixel for pixel with the scaled `displayPixels()` of the same keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/session.h"
#include "tests/platform/graphics_model.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

// A program started in the background with DISPLAY set, killed and waited for at the end.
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
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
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

// The scaled raster at the terminal's top-left corner, the spare row below it black.
::testing::AssertionResult showsScreen(const RgbImage& shot, const Screen& screen) {
  constexpr int WIDTH = 640, HEIGHT = 416;  // 80x26 cells of 8x16
  if (shot.width < WIDTH || shot.height < HEIGHT)
    return ::testing::AssertionFailure() << "a small screenshot";
  const Raster pixels = screen.displayPixels();
  int differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const bool lit = y < 400 && pixels.pixel(x, y / 2);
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

TEST(XtermSixel, TheScreenshotIsTheRasterPixelForPixel) {
  int displayPipe[2];
  ASSERT_EQ(::pipe(displayPipe), 0);
  Background server({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                    "", displayPipe[1]);
  ::close(displayPipe[1]);
  std::string number;
  char c;
  while (::read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(displayPipe[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number;

  Background terminal({"/usr/bin/xterm", "-ti", "vt340", "-fn", "8x16", "-b", "0", "-bw", "0", "+sb",
                       "-geometry", "80x26+0+0", "-e", BINARY, "--graphics=sixel"},
                      display);
  auto shot = [&] {
    const ProcessResult r = runProgram({"/usr/bin/import", "-display", display, "-window", "root", "png:-"},
                                       "", std::chrono::seconds(10));
    return decodePng(r.out).value_or(RgbImage{});
  };
  // Polls the screen until it shows `screen`, or the deadline passes.
  auto waitFor = [&](const Screen& screen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ::testing::AssertionResult result = ::testing::AssertionFailure() << "no screenshot";
    while (std::chrono::steady_clock::now() < deadline) {
      result = showsScreen(shot(), screen);
      if (result) break;
    }
    return result;
  };
  auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/env", "DISPLAY=" + display, "/usr/bin/xdotool"});
    EXPECT_EQ(runProgram(args, "").status, 0);
  };

  ASSERT_TRUE(waitFor(lastScreen("", Moment::PollKey)))
      << "the menu (is the 8x16 font of xfonts-base there?)";
  xdotool({"mousemove", "10", "10"});  // no window manager: the window under the pointer has the keys
  xdotool({"type", "--delay", "20", "sfe"});
  xdotool({"key", "Return"});
  EXPECT_TRUE(waitFor(lastScreen("sfe\r", Moment::PollKey))) << "iron's report sheet";
  // More keystrokes than patches laid over one whole picture.
  const std::string typed = " nIronwxyzwxyzwxyzwxyz";
  xdotool({"type", "--delay", "10", typed});
  std::vector<std::string> keys = {"key", "--delay", "10"};
  std::vector<Keystroke> more;
  for (int i = 0; i < 16; ++i) {
    keys.push_back("BackSpace");
    more.push_back(Keystroke::character(8));
  }
  keys.push_back("Left");
  more.push_back(Keystroke::extended(Scan::Left));
  xdotool(keys);
  HeadlessHost host;
  host.type("sfe\r" + typed);
  for (const Keystroke key : more) host.press(key);
  runSession(host);
  EXPECT_TRUE(waitFor(host.lastFrame(Moment::EditKey))) << "an edited line";
}

}  // namespace
