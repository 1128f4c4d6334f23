// The start sequence, the main menu and its dispatch, and quitting.
#include <gtest/gtest.h>

#include <vector>

#include "support/session.h"

namespace {

TEST(StartSequence, WaitMessageAndBellBeforeTheMenu) {
  HeadlessHost host;
  host.type("q");
  runSession(host);
  ASSERT_EQ(host.bells.size(), 1u);
  const Screen& atBell = host.bells[0];
  EXPECT_EQ(atBell.mode(), ScreenMode::GraphicsMode);
  EXPECT_EQ(screenText(atBell), "Accesing data...please wait.\n" + std::string(24, '\n'));
  EXPECT_EQ(atBell.cursor(), (Cursor{2, 1}));
  // nothing was presented before the first menu poll
  ASSERT_FALSE(host.frames.empty());
  EXPECT_TRUE(matchesGolden(host.frames.front().screen, "lookup/golden/menu.txt"));
}

TEST(MainMenu, TextsAndLinesStandWhereTheyBelong) {
  HeadlessHost host;
  host.type("q");
  runSession(host);
  const Screen& menu = host.lastFrame(Moment::PollKey);
  EXPECT_TRUE(matchesGolden(menu, "lookup/golden/menu.txt"));
  // the frame and the two rules, pixel by pixel at their corners and ends
  const Raster& r = menu.raster();
  for (auto [x, y] :
       {std::pair{100, 0}, {500, 0}, {500, 150}, {100, 150}, {300, 25}, {300, 125}, {100, 75}, {500, 75}})
    EXPECT_TRUE(r.pixel(x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{99, 0}, {501, 0}, {100, 151}, {300, 24}, {300, 126}})
    EXPECT_FALSE(r.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(menu.cell(2, 22), '*');
  EXPECT_EQ(menu.cell(15, 20), '(');
}

// The menu after a report sheet, after the not-found screen and after a prompt's screen is
// the first one in every pixel, code and the cursor, however much the screen between held.
TEST(MainMenu, DrawnAgainIsTheFirstMenuExactly) {
  HeadlessHost host;
  host.type("nIron\r ").type("sXx\r ").type("a103\r ").type("q");
  runSession(host);
  std::vector<const Screen*> menus;
  for (const auto& frame : host.frames)
    if (frame.moment == Moment::PollKey && screenText(frame.screen) == screenText(host.frames.front().screen))
      menus.push_back(&frame.screen);
  ASSERT_EQ(menus.size(), 4u);
  for (const Screen* menu : menus) {
    EXPECT_EQ(*menu, *menus.front());
    EXPECT_TRUE(menu->raster() == menus.front()->raster());
  }
}

TEST(MainMenu, OnlyTheMenuLettersAct) {
  HeadlessHost host;
  host.type("123xZ \r\x03\x1b").press(Keystroke::extended(Scan::F1)).press(Keystroke::extended(Scan::Up));
  host.press(Keystroke::ctrlBreak()).press(Keystroke::extended(Scan::CtrlUp)).idle(5).type("q");
  const ProgramEnd end = runSession(host);
  EXPECT_EQ(end.reason, ProgramEndReason::Quit);
  // every poll saw the same menu: one frame was presented
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_EQ(host.frames[0].moment, Moment::PollKey);
  EXPECT_EQ(host.bells.size(), 1u);
}

TEST(Quit, BothCasesLeaveABlankTextScreen) {
  for (const char* key : {"q", "Q"}) {
    HeadlessHost host;
    host.type(key).type("never read");
    const ProgramEnd end = runSession(host);
    EXPECT_EQ(end.reason, ProgramEndReason::Quit);
    EXPECT_EQ(host.pendingSteps(), 10u);
    EXPECT_EQ(host.keysRead, 1);
  }
}

TEST(EndOfInput, OnTheMenuEndsQuietly) {
  HeadlessHost host;
  const ProgramEnd end = runSession(host);
  EXPECT_EQ(end.reason, ProgramEndReason::EndOfInput);
  EXPECT_EQ(end.message, "");
}

TEST(StartSequence, AKeyTypedDuringLoadingActsOnTheMenuAtOnce) {
  HeadlessHost host;
  host.type("q");  // already queued when the program starts
  runSession(host);
  EXPECT_EQ(host.keysRead, 1);
  EXPECT_EQ(host.frames.size(), 1u);
}

}  // namespace
