// The window host in this process under SDL's dummy video and audio drivers and the
// software renderer: the picture read back from the renderer, keys through SDL's event
// queue, the bell, closing the window, and `orbitalis --window` as a process.
#include "platform/window/window_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/picture/sharp_scale.h"
#include "tests/support/headless_host.h"
#include "tests/support/key_script.h"
#include "tests/support/process.h"
#include "tests/support/session.h"
#include "tests/window/x_client.h"

namespace {

constexpr std::uint32_t BLACK = 0xFF000000u, WHITE = 0xFFFFFFFFu, LIGHT_GREY = 0xFFAAAAAAu;

void useDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
}

WindowHost::Options sized(int width, int height) { return {WindowSize{width, height}}; }

TEST(DefaultWindowSize, LargestWholePictureWithRoomForATitleBar) {
  struct Case {
    int usableWidth, usableHeight;
    WindowSize size;
  };
  // clang-format off
  const Case cases[] = {
      {1920, 1080, {1280, 1000}},
      {1920, 1040, {1280, 1000}},  // a panel of 40 pixels
      {2560, 1440, {1920, 1400}},
      {3840, 2160, {2560, 2000}},
      {1366, 768, {921, 691}},  // no whole pair fits: 4:3, nine tenths high
      {800, 1200, {720, 540}},  // a tall display: nine tenths wide
  };
  // clang-format on
  for (const auto& c : cases) {
    const WindowSize got = defaultWindowSize(c.usableWidth, c.usableHeight);
    EXPECT_EQ(got, c.size) << c.usableWidth << "x" << c.usableHeight << " gave " << got.width << "x"
                           << got.height;
  }
}

// The screens a user sees on the way to iron's sheet by atomic number, Ins pressed after
// the 2, from the headless host.
struct IronSession {
  Screen menu, overwriteMark, insertMark, report;
};

IronSession ironSession() {
  HeadlessHost host;
  host.type("a2").press(Keystroke::extended(Scan::Ins)).type("6\r");
  runSession(host);
  IronSession session;
  bool menuSeen = false;
  for (const auto& frame : host.frames) {
    if (frame.moment == Moment::PollKey && !menuSeen) {
      session.menu = frame.screen;
      menuSeen = true;
    }
    if (frame.moment == Moment::EditKey && frame.screen.mark() == EditMark::Overwrite)
      session.overwriteMark = frame.screen;
    if (frame.moment == Moment::EditKey && frame.screen.mark() == EditMark::Insert)
      session.insertMark = frame.screen;
  }
  session.report = host.lastFrame(Moment::PollKey);
  return session;
}

// Every drawable pixel: inside the picture the raster pixel it scales from, outside black.
// For whole-number factors only.
void expectWholePicture(const WindowHost::Frame& frame, const Raster& raster, std::uint32_t lit) {
  const PictureRect& p = frame.picture;
  ASSERT_EQ(p.width % SCREEN_WIDTH, 0);
  ASSERT_EQ(p.height % SCREEN_HEIGHT, 0);
  const int fx = p.width / SCREEN_WIDTH, fy = p.height / SCREEN_HEIGHT;
  int wrong = 0;
  for (int y = 0; y < frame.height && wrong < 5; ++y) {
    for (int x = 0; x < frame.width && wrong < 5; ++x) {
      const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
      const std::uint32_t want = inside && raster.pixel((x - p.x) / fx, (y - p.y) / fy) ? lit : BLACK;
      if (frame.at(x, y) != want) {
        ++wrong;
        ADD_FAILURE() << "drawable pixel (" << x << "," << y << ") is " << std::hex << frame.at(x, y)
                      << ", want " << want;
      }
    }
  }
}

// Any scale: the drawable pixel at the centre of each raster pixel's place is a grey nearer
// to that pixel's colour than to the other (exactly it at whole factors, where the picture is
// the raster pixel for pixel; elsewhere smoothing blends the edges), and the bands around the
// picture are black.
void expectSampledPicture(const WindowHost::Frame& frame, const Raster& raster, std::uint32_t lit) {
  const PictureRect& p = frame.picture;
  const auto levelOf = [](std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); };
  int wrong = 0;
  for (int sy = 0; sy < SCREEN_HEIGHT && wrong < 5; ++sy) {
    for (int sx = 0; sx < SCREEN_WIDTH && wrong < 5; ++sx) {
      const int x = p.x + (2 * sx + 1) * p.width / (2 * SCREEN_WIDTH);
      const int y = p.y + (2 * sy + 1) * p.height / (2 * SCREEN_HEIGHT);
      const std::uint32_t got = frame.at(x, y);
      const int level = levelOf(got), want = raster.pixel(sx, sy) ? levelOf(lit) : 0;
      const bool grey =
          got >> 24 == 0xFF && (got >> 16 & 0xFF) == (got & 0xFF) && (got >> 8 & 0xFF) == (got & 0xFF);
      if (!grey || 2 * std::abs(level - want) >= levelOf(lit)) {
        ++wrong;
        ADD_FAILURE() << "raster pixel (" << sx << "," << sy << ") at (" << x << "," << y << ") is "
                      << std::hex << got;
      }
    }
  }
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
      if (!inside && frame.at(x, y) != BLACK) {
        ADD_FAILURE() << "letterbox pixel (" << x << "," << y << ") is not black";
        return;
      }
    }
  }
}

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override { useDummyDrivers(); }
};

TEST_F(WindowHostTest, PictureIsTheDisplayPixelsOfMenuMarksAndReportSheet) {
  const IronSession session = ironSession();
  ASSERT_NE(session.overwriteMark.displayPixels(), session.overwriteMark.raster());
  ASSERT_NE(session.insertMark.displayPixels(), session.insertMark.raster());
  WindowHost host(sized(1280, 1000));
  struct Case {
    const char* name;
    const Screen& screen;
  };
  const Case cases[] = {{"menu", session.menu},
                        {"overwrite mark", session.overwriteMark},
                        {"insert mark", session.insertMark},
                        {"report sheet", session.report}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.present(c.screen, Moment::PollKey);
    const auto frame = host.readFrame();
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 1000);
    EXPECT_EQ(frame.picture, (PictureRect{0, 0, 1280, 1000}));
    expectWholePicture(frame, c.screen.displayPixels(), WHITE);
  }
}

// Where whole factors do not fit, a present after a present redraws only the rows that
// changed: the drawable is then exactly the new screen scaled whole, black around it.
TEST_F(WindowHostTest, EachPresentAtAnyOtherSizeIsTheScreenScaledWhole) {
  const IronSession session = ironSession();
  WindowHost host(sized(1000, 1000));
  const Screen* screens[] = {&session.menu, &session.overwriteMark, &session.insertMark, &session.report,
                             &session.menu};
  for (const Screen* screen : screens) {
    host.present(*screen, Moment::PollKey);
    const auto frame = host.readFrame();
    ASSERT_EQ(frame.picture, (PictureRect{0, 125, 1000, 750}));
    std::vector<std::uint32_t> scaled;
    sharpScale(screen->displayPixels(), WHITE, sharpTaps(SCREEN_WIDTH, 1000), sharpTaps(SCREEN_HEIGHT, 750),
               scaled);
    int wrong = 0;
    for (int y = 0; y < frame.height && wrong < 5; ++y) {
      for (int x = 0; x < frame.width && wrong < 5; ++x) {
        const bool inside = y >= 125 && y < 875;
        const std::uint32_t want = inside ? scaled[static_cast<std::size_t>(y - 125) * 1000 + x] : BLACK;
        if (frame.at(x, y) == want) continue;
        ++wrong;
        ADD_FAILURE() << "drawable pixel (" << x << "," << y << ") is " << std::hex << frame.at(x, y)
                      << ", want " << want;
      }
    }
  }
}

TEST_F(WindowHostTest, FramesStandWhereTheScreenPutsThem) {
  const IronSession session = ironSession();
  WindowHost host(sized(1280, 1000));
  // Raster (x, y) is drawable (2x .. 2x+1, 5y .. 5y+4) at 2x5.
  struct Probe {
    const char* name;
    const Screen& screen;
    int x, y;
    bool lit;
  };
  const Probe probes[] = {
      {"menu frame, top left", session.menu, 100, 0, true},
      {"menu frame, bottom right", session.menu, 500, 150, true},
      {"left of the menu frame", session.menu, 99, 75, false},
      {"below the menu frame", session.menu, 300, 151, false},
      {"title rule", session.menu, 300, 25, true},
      {"cell frame, top left", session.report, 280, 20, true},
      {"cell frame, bottom right", session.report, 360, 70, true},
      {"right of the cell frame", session.report, 361, 45, false},
  };
  for (const auto& p : probes) {
    host.present(p.screen, Moment::PollKey);
    const auto frame = host.readFrame();
    for (int dy = 0; dy < 5; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(frame.at(2 * p.x + dx, 5 * p.y + dy), p.lit ? WHITE : BLACK) << p.name;
  }
}

TEST_F(WindowHostTest, TextModeIsLightGreyOnBlack) {
  Screen screen;
  screen.writeText("ORBITALIS");
  ASSERT_EQ(screen.mode(), ScreenMode::TextMode);
  WindowHost host(sized(1280, 1000));
  host.present(screen, Moment::PollKey);
  expectWholePicture(host.readFrame(), screen.displayPixels(), LIGHT_GREY);
}

TEST_F(WindowHostTest, ResizedWindowIsMeasuredAgainAndLetterboxed) {
  const IronSession session = ironSession();
  WindowHost host(sized(1280, 1000));
  host.present(session.report, Moment::PollKey);
  struct Case {
    int width, height;
    PictureRect picture;
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600}},
      {1000, 1000, {0, 125, 1000, 750}},
      {1500, 1100, {110, 50, 1280, 1000}},
      {1280, 1000, {0, 0, 1280, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SDL_SetWindowSize(host.sdlWindow(), c.width, c.height);
    EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);  // takes the window events
    const auto frame = host.readFrame();
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);
    EXPECT_EQ(frame.picture, c.picture);
    expectSampledPicture(frame, session.report.displayPixels(), WHITE);
  }
}

// Asked for a size a pixel or two across (where the picture would have no pixels), the
// window keeps its least size and shows the picture there, keys are still read, and the
// picture comes back whole once the window grows again.
TEST_F(WindowHostTest, SizesWithNoPictureKeepTheLeastSizeAndTheWindowGoesOn) {
  const IronSession session = ironSession();
  WindowHost host(sized(1280, 1000));
  host.present(session.report, Moment::PollKey);
  const int sizes[][2] = {{1, 1}, {1, 640}, {640, 1}, {2, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    SDL_SetWindowSize(host.sdlWindow(), size[0], size[1]);
    EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
    host.present(session.menu, Moment::PollKey);
    const auto frame = host.readFrame();
    EXPECT_EQ(frame.width, std::max(size[0], 160));
    EXPECT_EQ(frame.height, std::max(size[1], 120));
    EXPECT_EQ(frame.picture, pictureRect(frame.width, frame.height));
    EXPECT_TRUE(
        std::any_of(frame.pixels.begin(), frame.pixels.end(), [](std::uint32_t p) { return p != BLACK; }));
  }
  SDL_SetWindowSize(host.sdlWindow(), 1280, 1000);
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  host.present(session.report, Moment::PollKey);
  expectWholePicture(host.readFrame(), session.report.displayPixels(), WHITE);
}

TEST_F(WindowHostTest, KeysWaitInOrderAndTypeAheadCanBeDropped) {
  WindowHost host(sized(640, 480));
  pushTypedKeys("Fe\r");
  SDL_Event f1 = keyEvent(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1);
  SDL_PushEvent(&f1);
  const Keystroke expected[] = {Keystroke::character('F'), Keystroke::character('e'),
                                Keystroke::character(13), Keystroke::extended(Scan::F1)};
  for (const auto& key : expected) {
    const KeyRead read = host.nextKeystroke(KeyWait::No);
    ASSERT_EQ(read.status, KeyRead::Status::Key);
    EXPECT_EQ(read.key, key);
  }
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);

  pushTypedKeys("xyz");
  host.discardTypeAhead();
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  pushTypedKeys("\x03");  // Ctrl-C
  const KeyRead read = host.nextKeystroke(KeyWait::Key);
  ASSERT_EQ(read.status, KeyRead::Status::Key);
  EXPECT_EQ(read.key, Keystroke::character(3));
}

TEST_F(WindowHostTest, ABurstOfKeysLosesNothing) {
  WindowHost host(sized(640, 480));
  std::string burst;
  for (int i = 0; i < 3000; ++i) burst += static_cast<char>('a' + i % 26);
  pushTypedKeys(burst);
  std::string got;
  for (KeyRead read = host.nextKeystroke(KeyWait::No); read.status == KeyRead::Status::Key;
       read = host.nextKeystroke(KeyWait::No))
    got += static_cast<char>(read.key.code);
  EXPECT_EQ(got, burst);
}

TEST_F(WindowHostTest, BellShowsTheScreenWithOrWithoutAnAudioDevice) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  screen.writeText("Accesing data...please wait.");
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    WindowHost host(sized(1280, 1000));
    EXPECT_FALSE(host.toneSounding());
    host.bell(screen);
    host.bell(screen);
    EXPECT_EQ(host.toneSounding(), std::string(driver) == "dummy");
    expectWholePicture(host.readFrame(), screen.displayPixels(), WHITE);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheProgram) {
  WindowHost host(sized(640, 480));
  Console console(host, host);
  LookupProgram program(console);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    program.runProgram();
    FAIL() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEndReason::WindowClosed);
  }
  host.restore();
  host.restore();
  EXPECT_EQ(host.sdlWindow(), nullptr);
  EXPECT_TRUE(host.readFrame().pixels.empty());
}

// What closing the window sends.
void pushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

ProgramEnd runOnWindow(WindowHost& host) { return runSession(host, host); }

// Closes the window when a stop presents at `moment`: its message (the close then comes in
// the pause before "Hit any key"), or its key.
class ClosedAtTheStop : public WindowHost {
 public:
  explicit ClosedAtTheStop(Moment moment) : WindowHost(sized(640, 480)), moment_(moment) {}
  void present(const Screen& screen, Moment moment) override {
    WindowHost::present(screen, moment);
    if (moment != moment_ || closed) return;
    pushQuit();
    closed = true;
  }
  bool closed = false;

 private:
  Moment moment_;
};

TEST_F(WindowHostTest, ClosingTheWindowAtABreaksStopEndsItAsAKeyDoes) {
  for (Moment moment : {Moment::StopMessage, Moment::StopKey}) {
    SCOPED_TRACE(moment == Moment::StopMessage ? "in the pause" : "at Hit any key");
    ClosedAtTheStop host(moment);
    pushTypedKeys("n\x03");
    const ProgramEnd end = runOnWindow(host);
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(end.reason, ProgramEndReason::Break);
    EXPECT_EQ(end.message, "*Break*");
  }
}

// Types a key script into the window; when the program then finds no key waiting, the
// window's picture is read back and the window closed.
class ScriptedWindow : public WindowHost {
 public:
  ScriptedWindow(std::string_view keys) : WindowHost(sized(1280, 1000)) { pushTypedKeys(keys); }
  KeyRead nextKeystroke(KeyWait wait) override {
    const KeyRead read = WindowHost::nextKeystroke(wait);
    if (read.status == KeyRead::Status::None && !closed) {
      picture = readFrame();
      pushQuit();
      closed = true;
    }
    return read;
  }
  Frame picture;
  bool closed = false;
};

TEST_F(WindowHostTest, KeysTypedIntoTheWindowReachTheReportSheet) {
  const IronSession session = ironSession();
  ScriptedWindow host("a26\r");
  EXPECT_EQ(runOnWindow(host).reason, ProgramEndReason::WindowClosed);
  ASSERT_TRUE(host.closed);
  expectWholePicture(host.picture, session.report.displayPixels(), WHITE);
}

// The process tests start the real executables.
struct Child {
  pid_t pid = -1;
  int stdinWrite = -1;
};

// Starts `orbitalis --window` with a pipe as standard input that holds "q\r".
Child startWindowOption(const std::string& binary) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  if (write(pipeEnds[1], "q\r", 2) != 2) ADD_FAILURE() << "cannot fill the pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[0], STDIN_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execl(binary.c_str(), binary.c_str(), "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[0]);
  return {pid, pipeEnds[1]};
}

std::string executableOf(pid_t pid) {
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  return error ? std::string{} : target.filename().string();
}

TEST_F(WindowHostTest, WindowOptionBecomesTheWindowProgramWhichIgnoresStandardInput) {
  Child child = startWindowOption(ORBITALIS_BINARY);
  ASSERT_GT(child.pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (executableOf(child.pid) != "orbitalis-window" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(executableOf(child.pid), "orbitalis-window");
  kill(child.pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  close(child.stdinWrite);
  // A window program that read the "q" would have quit with status 0.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST_F(WindowHostTest, WindowOptionSaysSoWhenThereIsNoWindowProgram) {
  if (std::filesystem::exists(std::string(ORBITALIS_LIBEXEC_DIR) + "/orbitalis-window"))
    GTEST_SKIP() << "an installed window program would be started";
  const auto folder =
      std::filesystem::temp_directory_path() / ("orbitalis-no-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto copy = folder / "orbitalis";
  std::filesystem::copy_file(ORBITALIS_BINARY, copy, std::filesystem::copy_options::overwrite_existing);
  const std::string command = copy.string() + " --window 2>" + (folder / "stderr").string();
  const int status = std::system(command.c_str());
  std::ifstream in(folder / "stderr");
  const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(message.find("this build has no window support"), std::string::npos) << message;
}

// The window program beside the terminal program in the build.
std::string windowProgram() {
  return (std::filesystem::path(ORBITALIS_BINARY).parent_path() / "orbitalis-window").string();
}

// A started program whose standard error is read at its end.
struct Started {
  pid_t pid = -1;
  int stderrRead = -1;

  // Waits for the end (killing it after the deadline); the exit status, -1 for a signal.
  std::pair<int, std::string> finish() {
    std::string err;
    char buffer[1024];
    for (ssize_t n; (n = read(stderrRead, buffer, sizeof buffer)) > 0;)
      err.append(buffer, static_cast<std::size_t>(n));
    close(stderrRead);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
  }
};

// Starts `args` under env(1) settings, standard input and output on the null device; a
// guard kills it if it outlives the deadline, so that a window nobody sees cannot hang the test.
Started startProgram(const std::vector<std::string>& args) {
  int err[2];
  if (pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    alarm(20);
    execArgs(args);
  }
  close(err[1]);
  return {pid, err[0]};
}

// SDL's video driver choice left to the program, and no display of any kind. With the
// sanitizers, the leak checker leaves out what libdbus keeps (tests/window/dbus_leak.supp).
// The renderer is SDL's software one, as in the tests above: Xvfb's GL is Mesa's software
// rasterizer, whose generated code faults under the address sanitizer when the window it
// draws into is destroyed by another client.
std::vector<std::string> withoutDisplay(std::vector<std::string> settings) {
  const std::string suppressions = std::string(ORBITALIS_SOURCE_DIR) + "/tests/window/dbus_leak.supp";
  std::vector<std::string> args = {"/usr/bin/env", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                   "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions};
  for (const char* unset : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
    args.insert(args.begin() + 1, {"-u", unset});
  args.insert(args.end(), settings.begin(), settings.end());
  args.push_back(windowProgram());
  return args;
}

TEST(WindowProgram, NoDisplayIsOneLineAndStatusOneNotAWindowNobodySees) {
  struct Case {
    std::vector<std::string> settings;
    std::string err;
  };
  const Case cases[] = {
      {{}, "orbitalis: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
      {{"DISPLAY=:9731"}, "orbitalis: cannot open a window: the display cannot be opened (DISPLAY=:9731)\n"},
      {{"DISPLAY=:9731\x1b[2J"},
       "orbitalis: cannot open a window: the display cannot be opened (DISPLAY=:9731[2J)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const auto [status, err] = startProgram(withoutDisplay(c.settings)).finish();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, c.err);
  }
}

#ifdef ORBITALIS_TEST_X11
// An X server of the tests' own (Xvfb), on a display number it picks itself.
class XServer {
 public:
  XServer() {
    if (access(XVFB, X_OK) != 0) return;
    int number[2];
    if (pipe(number) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(number[1]);
      execl(XVFB, XVFB, "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(number[1]);
    std::string digits;
    char c;
    while (read(number[0], &c, 1) == 1 && c != '\n') digits += c;
    close(number[0]);
    if (!digits.empty()) display_ = ":" + digits;
  }
  ~XServer() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  static constexpr const char* XVFB = "/usr/bin/Xvfb";
  pid_t pid_ = -1;
  std::string display_;
};

Started startOnDisplay(const std::string& display) {
  return startProgram(withoutDisplay({"DISPLAY=" + display}));
}

TEST(WindowProgram, ADisplayThatGoesAwayIsOneLineOfOursAndStatusOne) {
  XServer server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
  Started program = startOnDisplay(server.display());
  ASSERT_NE(waitForDrawnWindow(server.display(), "ORBITALIS"), 0u);
  server.stop();
  const auto [status, err] = program.finish();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "orbitalis: the display went away (DISPLAY=" + server.display() + ")\n");
}

TEST(WindowProgram, AWindowAnotherClientDestroysEndsLikeAClosedOne) {
  XServer server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
  Started program = startOnDisplay(server.display());
  const unsigned long window = waitForDrawnWindow(server.display(), "ORBITALIS");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(destroyWindow(server.display(), window));
  const auto [status, err] = program.finish();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, "");
}
#endif

}  // namespace
