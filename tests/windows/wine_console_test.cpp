// orbitalis.exe in wine's console window under Xvfb, typed into with xdotool, its cells read
// back from the console and compared with the headless host's screens for the same keys.
// Skipped, saying why, where wine, Xvfb, xdotool or the program is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/screen_text.h"
#include "support/background.h"
#include "support/process.h"
#include "support/session.h"
#include "windows/wine_setup.h"

namespace {

using namespace wine;

// The rows of a screen as the console's cells show them: text without trailing blanks.
std::vector<std::string> rowsOf(const Screen& screen) {
  std::vector<std::string> rows;
  for (std::string row : screenTextRows(screen)) {
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The last screen the headless host presents at `moment` for these keys, with the console
// as input and output.
Screen consoleScreen(HeadlessHost host, Moment moment, bool inputConsole = true) {
  host.inputConsole = inputConsole;
  host.outputConsole = true;
  runSession(host);
  return host.lastFrame(moment);
}

// orbitalis.exe in wine's console window on an X server of its own, in a wine prefix of
// its own (its processes are ended with it); the host writes the cells it reads back from
// the console to a file at every frame.
class WineConsole : public testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = whyNotRunnable()) GTEST_SKIP() << *why << ": orbitalis.exe is not tested";
    if (!runnable("/usr/bin/Xvfb") || !runnable("/usr/bin/xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool is not installed: orbitalis.exe's console window is not tested";
    display_ = std::make_unique<VirtualDisplay>("1024x768x24");
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    cellsFile_ = temporary("cells.txt");
  }

  // A file of this test's own beside the other temporary files.
  static std::string temporary(const std::string& name) {
    return testing::TempDir() + "orbitalis-console-" + std::to_string(::getpid()) + "-" + name;
  }
  // The path as the Windows program sees it (wine's drive Z: is the root).
  static std::string windowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
  }

  // Starts wine's console window running `command`; the console host writes the cells it
  // reads back from the console to a file at every frame.
  void start(const std::vector<std::string>& command) {
    std::remove(cellsFile_.c_str());
    std::vector<std::string> args = {"/usr/bin/env",   "WINEPREFIX=" + CONSOLE_WINE_PREFIX,
                                     "WINEDEBUG=-all", "ORBITALIS_CONSOLE_CELLS=" + windowsPath(cellsFile_),
                                     "/usr/bin/wine",  "wineconsole"};
    args.insert(args.end(), command.begin(), command.end());
    program_ = std::make_unique<Background>(args, display_->name());
  }
  void TearDown() override {
    program_.reset();
    if (display_)
      runProgram({"/usr/bin/env", "WINEPREFIX=" + CONSOLE_WINE_PREFIX, "/usr/bin/wineserver", "-k"}, "");
    display_.reset();
    for (const std::string& file :
         {cellsFile_, temporary("snapshots.txt"), temporary("keys.txt"), temporary("code-page.txt")})
      std::remove(file.c_str());
  }

  // Polls the cells the console shows until they are the screen's rows, or the deadline.
  ::testing::AssertionResult showsScreen(const Screen& screen) const {
    const std::vector<std::string> wanted = rowsOf(screen);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<std::string> shown;
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(cellsFile_, std::ios::binary);
      shown = linesOf(std::string(std::istreambuf_iterator<char>(in), {}));
      if (shown == wanted) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string both;
    for (std::size_t row = 0; row < std::max(wanted.size(), shown.size()); ++row)
      both += (row < shown.size() ? shown[row] : "<none>") + " | " +
              (row < wanted.size() ? wanted[row] : "<none>") + "\n";
    return ::testing::AssertionFailure() << "the console shows (left) another screen than wanted (right):\n"
                                         << both;
  }

  // The keys go to the console window, the one window on this display, once it is mapped.
  void xdotool(std::vector<std::string> args) {
    if (window_.empty()) {
      const ProcessResult found =
          runProgram({"/usr/bin/env", "DISPLAY=" + display_->name(), "/usr/bin/xdotool", "search", "--sync",
                      "--onlyvisible", "--name", "."},
                     "", std::chrono::seconds(30));
      window_ = found.out.substr(0, found.out.find('\n'));
      ASSERT_FALSE(window_.empty()) << "no console window";
      runProgram({"/usr/bin/env", "DISPLAY=" + display_->name(), "/usr/bin/xdotool", "windowfocus", "--sync",
                  window_},
                 "");
    }
    args.insert(args.begin(), {"/usr/bin/env", "DISPLAY=" + display_->name(), "/usr/bin/xdotool"});
    EXPECT_EQ(runProgram(args, "").status, 0);
  }

  // The program has ended by itself, with status 0, and its console window with it.
  void expectEnded() {
    const std::optional<int> status = program_->waitForExit(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "orbitalis.exe did not end";
    EXPECT_EQ(*status, 0);
  }

  void breakWith(const std::string& keys, Keystroke key);
  void expectCodePageBackAfter(const std::function<void()>& ending);

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Background> program_;
  std::string cellsFile_, window_;
};

TEST_F(WineConsole, MenuSearchWithEditingKeysReportSheetAndQuit) {
  start({WINDOWS_BINARY});
  HeadlessHost host;
  ASSERT_TRUE(showsScreen(consoleScreen(host, Moment::PollKey))) << "the menu";
  xdotool({"type", "--delay", "30", "nIrxn"});
  xdotool({"key", "--delay", "30", "BackSpace", "BackSpace", "Home", "Delete", "End"});
  xdotool({"type", "--delay", "30", "on"});
  host.type("nIrxn")
      .press(Keystroke::character(8))
      .press(Keystroke::character(8))
      .press(Keystroke::extended(Scan::Home))
      .press(Keystroke::extended(Scan::Del))
      .press(Keystroke::extended(Scan::End))
      .type("on");
  EXPECT_TRUE(showsScreen(consoleScreen(host, Moment::EditKey))) << "a line edited";
  xdotool({"key", "Home"});
  xdotool({"type", "I"});
  xdotool({"key", "Return"});
  host.press(Keystroke::extended(Scan::Home)).type("I\r");
  EXPECT_TRUE(showsScreen(consoleScreen(host, Moment::PollKey))) << "iron's report sheet";
  xdotool({"type", "x"});
  EXPECT_TRUE(showsScreen(consoleScreen(HeadlessHost(), Moment::PollKey))) << "the menu again";
  xdotool({"type", "q"});
  expectEnded();
}

// A line broken with `keys`, the stop's screen, and its key ending the program.
void WineConsole::breakWith(const std::string& keys, Keystroke key) {
  start({WINDOWS_BINARY});
  ASSERT_TRUE(showsScreen(consoleScreen(HeadlessHost(), Moment::PollKey))) << "the menu";
  xdotool({"type", "--delay", "30", "sab"});
  xdotool({"key", keys});
  HeadlessHost host;
  host.type("sab").press(key);
  EXPECT_TRUE(showsScreen(consoleScreen(host, Moment::StopKey))) << keys << "'s break";
  xdotool({"type", "x"});
  expectEnded();
}

TEST_F(WineConsole, CtrlCBreaksTheLine) { breakWith("ctrl+c", Keystroke::character(3)); }

TEST_F(WineConsole, CtrlBreakBreaksTheLine) { breakWith("ctrl+Pause", Keystroke::ctrlBreak()); }

// Keys typed in the console, the snapshots redirected to a file by the console's shell: the
// bytes the Linux build writes for the same keys. (The build's paths hold no blanks.)
TEST_F(WineConsole, KeysFromTheConsoleSnapshotsIntoAFile) {
  const std::string snapshots = temporary("snapshots.txt");
  start({"cmd", "/c", windowsPath(WINDOWS_BINARY) + " > " + windowsPath(snapshots)});
  const std::string menu = runProgram({LINUX_BINARY}, "").out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string written;
  while (written != menu && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(snapshots, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), {});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(written, menu) << "the menu's snapshot";
  xdotool({"type", "--delay", "30", "sfe"});
  xdotool({"key", "Return"});
  xdotool({"type", "--delay", "30", "xq"});
  expectEnded();
  std::ifstream in(snapshots, std::ios::binary);
  written.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(written, runProgram({LINUX_BINARY}, "sfe\rxq").out);
}

// Keys from a file, the picture in the console: the last screen stands there at the end.
TEST_F(WineConsole, KeysFromAFileThePictureInTheConsole) {
  const std::string keys = temporary("keys.txt");
  std::ofstream(keys, std::ios::binary) << "sfe\r";
  start({"cmd", "/c", windowsPath(WINDOWS_BINARY) + " < " + windowsPath(keys) + " & pause"});
  HeadlessHost host;
  host.type("sfe\r");
  EXPECT_TRUE(showsScreen(consoleScreen(host, Moment::PollKey, false))) << "iron's report sheet";
  xdotool({"key", "Return"});  // for the pause after it
  expectEnded();
}

// The console's shell sets a code page, runs the program, and writes the code page it then
// has (wine's chcp names the input's): the program works in UTF-8 and must have put the
// console's own back. `ending` types the keys that end it.
void WineConsole::expectCodePageBackAfter(const std::function<void()>& ending) {
  const std::string codePage = temporary("code-page.txt");
  start(
      {"cmd", "/c", "chcp 850 >NUL & " + windowsPath(WINDOWS_BINARY) + " & chcp > " + windowsPath(codePage)});
  ASSERT_TRUE(showsScreen(consoleScreen(HeadlessHost(), Moment::PollKey))) << "the menu";
  ending();
  expectEnded();
  std::ifstream in(codePage, std::ios::binary);
  const std::string said(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(said.find("850"), std::string::npos) << said;
}

TEST_F(WineConsole, TheCodePageIsPutBackAtQuit) {
  expectCodePageBackAfter([&] { xdotool({"type", "q"}); });
}

TEST_F(WineConsole, TheCodePageIsPutBackAfterABreak) {
  expectCodePageBackAfter([&] {
    xdotool({"type", "--delay", "30", "sab"});
    xdotool({"key", "ctrl+c"});
    HeadlessHost host;
    host.type("sab\x03");
    EXPECT_TRUE(showsScreen(consoleScreen(host, Moment::StopKey))) << "the break";
    xdotool({"type", "x"});
  });
}

}  // namespace
