// orbitalis.exe in wine's console window under Xvfb, typed into with xdotool, its cells read
// back from the console and compared with the headless host's screens for the same keys.
// Skipped, saying why, where wine, Xvfb, xdotool or the program is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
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
Screen consoleScreen(HeadlessHost host, Moment moment) {
  host.inputConsole = true;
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
    cellsFile_ = testing::TempDir() + "orbitalis-console-cells-" + std::to_string(::getpid()) + ".txt";
    std::remove(cellsFile_.c_str());
    std::string windowsPath = "Z:" + cellsFile_;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    program_ = std::make_unique<Background>(
        std::vector<std::string>{"/usr/bin/env", "WINEPREFIX=" + CONSOLE_WINE_PREFIX, "WINEDEBUG=-all",
                                 "ORBITALIS_CONSOLE_CELLS=" + windowsPath, "/usr/bin/wine", "wineconsole",
                                 WINDOWS_BINARY},
        display_->name());
  }
  void TearDown() override {
    program_.reset();
    if (display_)
      runProgram({"/usr/bin/env", "WINEPREFIX=" + CONSOLE_WINE_PREFIX, "/usr/bin/wineserver", "-k"}, "");
    display_.reset();
    if (!cellsFile_.empty()) std::remove(cellsFile_.c_str());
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

  // The keys go to the console window, found by its title once it is mapped.
  void xdotool(std::vector<std::string> args) {
    if (window_.empty()) {
      const ProcessResult found =
          runProgram({"/usr/bin/env", "DISPLAY=" + display_->name(), "/usr/bin/xdotool", "search", "--sync",
                      "--onlyvisible", "--name", "orbitalis"},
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

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Background> program_;
  std::string cellsFile_, window_;
};

TEST_F(WineConsole, MenuSearchWithEditingKeysReportSheetAndQuit) {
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

}  // namespace
