// Key polling and the fatal-error stop of the console, on the headless host.
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "tests/support/headless_host.h"

namespace {

// Runs `body` and returns how the program ended.
ProgramEnd endOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the program did not end";
  return {ProgramEndReason::Quit, {}};
}

TEST(PollKey, DeliversOneKeystrokePerCallInOrder) {
  HeadlessHost host;
  host.idle(3).type("Nn").press(Keystroke::extended(Scan::F1)).press(Keystroke::ctrlBreak());
  host.press(Keystroke::extended(Scan::CtrlUp)).type("x").press(Keystroke::ctrlBreak());
  Console console(host, host);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(console.pollKey(), "");
  EXPECT_EQ(console.pollKey(), "N");
  EXPECT_EQ(console.pollKey(), "n");
  EXPECT_EQ(console.pollKey(), std::string("\0;", 2));
  // Ctrl-Break is swallowed and the queue looked at again: Ctrl-Up is consumed without result
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_EQ(console.pollKey(), "x");
  // Ctrl-Break with nothing behind it: the end of input comes next
  const ProgramEnd end = endOf([&] { console.pollKey(); });
  EXPECT_EQ(end.reason, ProgramEndReason::EndOfInput);
  EXPECT_EQ(end.message, "");
  EXPECT_EQ(console.screen().mode(), ScreenMode::TextMode);
}

// Clearing leaves the blank screen of the mode in force, and a screen put back is that
// screen in every pixel and code, whatever was drawn, cleared and drawn again in between.
TEST(ConsoleScreen, ClearingAndPuttingBackLeaveTheScreensThemselves) {
  HeadlessHost host;
  Console console(host, host);
  const auto everyByteOf = [](const Screen& a, const Screen& b) {
    bool same = a == b && a.raster() == b.raster();
    for (int row = 1; row <= TEXT_ROWS; ++row) same = same && a.codes(row, 1, 80) == b.codes(row, 1, 80);
    return same;
  };
  for (const ScreenMode mode : {ScreenMode::GraphicsMode, ScreenMode::TextMode}) {
    console.setMode(mode);
    Screen blank;
    blank.setMode(mode);
    console.writeText("menu");
    if (mode == ScreenMode::GraphicsMode) console.drawLine(0, 20, 639, 20);
    const Screen menu = console.screen();
    for (int round = 0; round < 3; ++round) {
      console.moveCursor(23, 17);
      console.writeText("a prompt and its line");
      console.clearScreen();
      EXPECT_TRUE(everyByteOf(console.screen(), blank)) << round;
      console.writeText(std::string(80 * 3, static_cast<char>('a' + round)));
      console.showScreen(menu);
      EXPECT_TRUE(everyByteOf(console.screen(), menu)) << round;
    }
  }
}

TEST(PollKey, PresentsTheScreenBeforeEveryRead) {
  HeadlessHost host;
  host.idle(1).type("a");
  Console console(host, host);
  console.setMode(ScreenMode::GraphicsMode);
  console.writeText("x");
  console.pollKey();
  ASSERT_FALSE(host.frames.empty());
  EXPECT_EQ(host.frames.back().moment, Moment::PollKey);
  EXPECT_EQ(screenTextRows(host.frames.back().screen)[0], "x");
}

// The host may sleep only when nothing can have changed: the poll before found nothing
// and the screen is the one it saw. A key, a change of the screen or an edited line in
// between makes the next poll look without waiting.
TEST(PollKey, LetsTheHostSleepOnlyWhenNothingCanHaveChanged) {
  HeadlessHost host;
  host.idle(3).type("a").idle(2).idle(2).type("b\r").idle(1);
  Console console(host, host);
  const auto hints = [&] {
    std::vector<KeyWait> got = host.waits;
    host.waits.clear();
    return got;
  };
  using W = KeyWait;
  for (int i = 0; i < 4; ++i) console.pollKey();  // three empty polls, then "a"
  EXPECT_EQ(hints(), (std::vector<W>{W::No, W::Idle, W::Idle, W::Idle}));
  console.pollKey();  // empty after a key: looks at once
  console.writeText("x");
  console.pollKey();  // the screen changed since the empty poll
  console.pollKey();
  console.pollKey();
  EXPECT_EQ(hints(), (std::vector<W>{W::No, W::No, W::Idle, W::Idle}));
  EXPECT_EQ(console.inputLine(""), "b");  // an edited line reads its keys waiting
  console.pollKey();
  const std::vector<W> afterLine = hints();
  ASSERT_FALSE(afterLine.empty());
  EXPECT_EQ(afterLine.back(), W::No);
  EXPECT_EQ(std::count(afterLine.begin(), afterLine.end(), W::Idle), 0);
}

struct FatalCase {
  const char* name;
  std::function<void(Console&)> call;
  bool graphics;
  std::string message;
};

TEST(FatalError, RangeErrorsStopWithIllegalFunctionCall) {
  const FatalCase cases[] = {
      {"row 26", [](Console& c) { c.moveCursor(26, 1); }, true, "Illegal function call in moveCursor"},
      {"row 0", [](Console& c) { c.moveCursor(0, 5); }, true, "Illegal function call in moveCursor"},
      {"column 0", [](Console& c) { c.moveCursor(5, 0); }, true, "Illegal function call in moveCursor"},
      {"column 81", [](Console& c) { c.moveCursor(5, 81); }, true, "Illegal function call in moveCursor"},
      {"line in text mode",
       [](Console& c) {
         c.setMode(ScreenMode::TextMode);
         c.drawLine(0, 0, 1, 1);
       },
       true, "Illegal function call in drawLine"},
      {"no graphics",
       [](Console& c) {
         c.setMode(ScreenMode::TextMode);
         c.setMode(ScreenMode::GraphicsMode);
       },
       false, "Illegal function call in setMode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost host;
    host.graphics = c.graphics;
    Console console(host, host);
    if (c.graphics) console.setMode(ScreenMode::GraphicsMode);
    const ProgramEnd end = endOf([&] { c.call(console); });
    EXPECT_EQ(end.reason, ProgramEndReason::FatalError);
    EXPECT_EQ(end.message, c.message);
    const Screen& stop = host.lastFrame(Moment::StopMessage);
    // a line end, the message on its own row, a line end
    EXPECT_EQ(screenTextRows(stop)[1], c.message);
    EXPECT_EQ(stop.cursor(), (Cursor{3, 1}));
    EXPECT_EQ(host.keysRead, 0) << "redirected: no key is waited for";
    EXPECT_EQ(console.screen().mode(), ScreenMode::TextMode);
  }
}

TEST(FatalError, OnTheConsoleAsksForAKeyAfterAnEmptyRow) {
  HeadlessHost host;
  host.inputConsole = host.outputConsole = true;
  host.type("ab").idle(1).type("c");
  Console console(host, host);
  console.setMode(ScreenMode::GraphicsMode);
  console.moveCursor(5, 10);
  console.writeText("before");
  const ProgramEnd end = endOf([&] { console.moveCursor(30, 1); });
  EXPECT_EQ(end.reason, ProgramEndReason::FatalError);
  const auto rows = screenTextRows(host.lastFrame(Moment::StopKey));
  EXPECT_EQ(rows[4], std::string(9, ' ') + "before");
  EXPECT_EQ(rows[5], "Illegal function call in moveCursor");
  EXPECT_EQ(rows[6], "");
  EXPECT_EQ(rows[7], "Hit any key to return to system");
  EXPECT_EQ(host.clockMs, STOP_PAUSE_MS);
  EXPECT_EQ(host.discards, 1);
  // "ab" were typed ahead and discarded; "c" is the key that was waited for
  EXPECT_EQ(host.keysRead, 1);
  EXPECT_EQ(host.pendingSteps(), 0u);
}

TEST(FatalError, OnlyOneSideConsoleAsksForNoKey) {
  for (bool inputConsole : {true, false}) {
    HeadlessHost host;
    host.inputConsole = inputConsole;
    host.outputConsole = !inputConsole;
    host.type("k");
    Console console(host, host);
    console.setMode(ScreenMode::GraphicsMode);
    endOf([&] { console.moveCursor(0, 0); });
    EXPECT_EQ(host.keysRead, 0);
    EXPECT_EQ(host.discards, 0);
  }
}

TEST(Bell, SoundsOnceAndChangesNothing) {
  HeadlessHost host;
  Console console(host, host);
  console.setMode(ScreenMode::GraphicsMode);
  console.writeText("abc");
  const Screen before = console.screen();
  console.beep();
  ASSERT_EQ(host.bells.size(), 1u);
  EXPECT_EQ(host.bells[0], before);
  EXPECT_EQ(console.screen(), before);
}

}  // namespace
