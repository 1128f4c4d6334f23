// The graphics presenter read back by a model of an image-drawing terminal: sixels decoded by
// libsixel, kitty streams by a model of the protocol and libpng, compared pixel for pixel
// with the scaled `displayPixels()`.
#include "platform/terminal/term_graphics.h"

#include <gtest/gtest.h>

#include <ranges>

#include "support/session.h"
#include "tests/platform/graphics_model.h"

namespace {

// Checks how the terminal picture is sized, chosen, encoded and updated. Sample screens come from
// headless sessions or are drawn by hand, a GraphicsOutput turns them into bytes, and a
// GraphicsTerminalModel consumes those bytes and gives back the picture a terminal would show.
// That picture is compared with one built straight from the screen's raster. An output takes a
// size before its first frame and remembers what it has sent, so its calls must reach one model in
// order. The placement, protocol choice and PNG encoder are also tested on their own.
constexpr GraphicsProtocol BOTH[] = {GraphicsProtocol::Sixel, GraphicsProtocol::Kitty};

std::string nameOf(GraphicsProtocol protocol) {
  return protocol == GraphicsProtocol::Sixel ? "sixel" : "kitty";
}

// Every screen the program presented for these keys, in order.
std::vector<Screen> screensFor(std::string_view keys, std::initializer_list<Keystroke> more = {}) {
  // The whole input is queued before the session runs, with `more` after the last of `keys`. It is
  // a separate list because keystrokes such as cursor Left have no character to put in a string.
  HeadlessHost host;
  host.type(keys);
  for (const Keystroke key : more) host.press(key);
  runSession(host);
  std::vector<Screen> screens;
  for (const auto& frame : host.frames) screens.push_back(frame.screen);
  return screens;
}

// With no keys typed, the first frame presented is the opening menu.
Screen menu() { return screensFor("").front(); }
Screen ironSheet() {
  HeadlessHost host;
  host.type("a26\r");
  runSession(host);
  // Taken by moment rather than as the last of the frames: this is the screen that stood when the
  // program last polled for a key.
  return host.lastFrame(Moment::PollKey);
}
// A name being typed, the cursor moved back so that the edit mark stands on a letter.
Screen editedLine() {
  // Searched from the end, so the latest screen with an edit mark wins. The reverse view takes
  // ownership of the temporary vector, which keeps `screen` valid during the loop.
  for (const Screen& screen : std::views::reverse(screensFor("nIro", {Keystroke::extended(Scan::Left)})))
    if (screen.mark() != EditMark::None) return screen;
  // The failure is recorded without stopping; the blank screen returned only lets the calling test
  // run on.
  ADD_FAILURE() << "no screen shows an edit mark";
  return {};
}
Screen textModeScreen() {
  Screen screen;
  screen.moveCursor(12, 30);
  screen.writeText("Text mode: light grey");
  return screen;
}

// What a lit pixel reads as: a PNG palette holds it exactly, a sixel as a percentage.
std::uint32_t shownLit(GraphicsProtocol protocol, ScreenMode mode) {
  // Only red is read and later copied to the other two channels, so this holds for a lit colour
  // that is grey.
  const Rgb lit = litRgb(mode);
  std::uint32_t level = lit.red;
  // Rounds to a whole percentage and back, in integers. A level of 170 gives 17127 / 255 = 67
  // percent, which reads back as 17135 / 100 = 171; 255 gives 100 percent and stays 255.
  if (protocol == GraphicsProtocol::Sixel) level = ((level * 100 + 127) / 255 * 255 + 50) / 100;
  return level << 16 | level << 8 | level;
}

// The terminal as it must look: black, with the scaled raster at the placement.
RgbImage expectedPicture(GraphicsProtocol protocol, TerminalPixels size, const Screen& screen) {
  // The placement is dereferenced unchecked, so the size must be one that fits; callers assert
  // that resize() succeeded first.
  const GraphicsPlacement at = *placeGraphics(protocol, size);
  RgbImage out;
  // Dividing and multiplying back drops the window border. For XTERM_SIZE, 644 / 80 is 8 and 8 *
  // 80 is 640; likewise 420 becomes 26 * 16 = 416. The model is built from the same cell sizes, so
  // the dimensions agree.
  out.width = size.width / size.columns * size.columns;
  out.height = size.height / size.rows * size.rows;
  out.rgb.assign(static_cast<std::size_t>(out.width * out.height) * 3, 0);
  const Raster pixels = screen.displayPixels();
  const std::uint32_t lit = shownLit(protocol, screen.mode());
  // Placements count cells from 1, pixels from 0. With left 41 and top 4 in 8x16 cells the picture
  // starts at x 320, y 48.
  const int x0 = (at.left - 1) * at.cellWidth, y0 = (at.top - 1) * at.cellHeight;
  // Each raster pixel becomes a block of factorX by factorY: at 1x2, output rows 0 and 1 both read
  // raster row 0.
  for (int y = 0; y < at.height(); ++y)
    for (int x = 0; x < at.width(); ++x)
      if (pixels.pixel(x / at.factorX, y / at.factorY)) out.set(x0 + x, y0 + y, lit);
  return out;
}

::testing::AssertionResult samePicture(const RgbImage& actual, const RgbImage& expected) {
  // Sizes come first, because the loops below index both pictures by the dimensions of `actual`.
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0;
  std::string first;
  // The increment stands after the comparison, so it runs for differing pixels alone, and the text
  // is made just for the first of them.
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      if (actual.at(x, y) != expected.at(x, y) && differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d,%d): %06x, expected %06x", x, y, actual.at(x, y),
                      expected.at(x, y));
        first = text;
      }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, " << first;
}

// Joined into one string, so that comparing with "" prints the faults themselves when a test
// fails.
std::string faultsOf(const GraphicsTerminalModel& model) {
  std::string text;
  for (const auto& fault : model.faults) text += fault + "\n";
  return text;
}

// 80x26 cells of 8x16 pixels in a window with a 2-pixel border, as xterm reports it.
constexpr TerminalPixels XTERM_SIZE{26, 80, 644, 420};

// An empty expectation means the text picture. In the 1320x1000 row the cells are 11x25, and a
// 1280-pixel picture needs 117 of the 120 columns; half of the 3 spare, rounded down, is 1, hence
// left 2. Sixel needs one row more than the picture covers, so 80x25 cells of 8x16 suit kitty and
// not sixel.
TEST(GraphicsPlacement, LargestWholeFactorsCentredOnCells) {
  struct Case {
    GraphicsProtocol protocol;
    TerminalPixels size;
    std::optional<GraphicsPlacement> expected;  // factors, cell size, top, left
  };
  using P = GraphicsPlacement;
  const GraphicsProtocol S = GraphicsProtocol::Sixel, K = GraphicsProtocol::Kitty;
  // clang-format off
  const Case cases[] = {
      {S, XTERM_SIZE,              P{1, 2, 8, 16, 1, 1}},
      {K, {25, 80, 640, 400},      P{1, 2, 8, 16, 1, 1}},
      {S, {25, 80, 640, 400},      std::nullopt},         // the last row must stay free
      {K, {25, 80, 0, 0},          std::nullopt},         // the terminal does not tell
      {K, {24, 80, 640, 384},      std::nullopt},         // nothing fits
      {K, {70, 240, 1920, 1120},   P{2, 5, 8, 16, 4, 41}},  // 1280x1000 over 3x6, 3x7 too tall
      {S, {30, 100, 900, 540},     P{1, 2, 9, 18, 4, 15}},  // cells that are no factor of the picture
      {K, {30, 100, 900, 540},     P{1, 2, 9, 18, 4, 15}},
      {K, {40, 120, 1320, 1000},   P{2, 5, 11, 25, 1, 2}},  // 1280x1000 in 1320x1000
      {K, {25, 80, 7680, 7500},    P{12, 30, 96, 300, 3, 1}},  // 7680x6000: within the bound
      {K, {25, 80, 8320, 7500},    std::nullopt},           // 8320 pixels across: beyond it
      {K, {25, 80, 65535, 65535},  std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.protocol) + " " + std::to_string(c.size.columns) + "x" +
                 std::to_string(c.size.rows) + " " + std::to_string(c.size.width) + "x" +
                 std::to_string(c.size.height));
    EXPECT_EQ(placeGraphics(c.protocol, c.size), c.expected);
  }
}

// Every size that gets the text picture has its reason, and the reason's line its figures.
TEST(GraphicsPlacement, EachFallbackSaysWhyWithTheReportedSize) {
  // The figures in `says` follow from rounding up to whole cells: with 6x13 cells, 640 / 6 needs
  // 107 columns and 400 / 13 needs 31 rows. A window of 40x20 pixels for 80x25 cells divides to a
  // cell size of 0, so it counts as reporting no size.
  struct Case {
    GraphicsProtocol protocol;
    TerminalPixels size;
    GraphicsFallback reason;
    std::string_view says;
  };
  const GraphicsProtocol S = GraphicsProtocol::Sixel, K = GraphicsProtocol::Kitty;
  // clang-format off
  const Case cases[] = {
      {K, {25, 80, 0, 0},         GraphicsFallback::NoPixelSize, "reports no pixel size"},
      {K, {25, 80, 40, 20},       GraphicsFallback::NoPixelSize, "reports no pixel size"},  // cells of no pixel
      {K, {24, 80, 640, 384},     GraphicsFallback::TooSmall,    "80x25 of the terminal's 8x16-pixel cells, and the terminal has 80x24;"},
      {S, {25, 80, 640, 400},     GraphicsFallback::TooSmall,    "80x26 of the terminal's 8x16-pixel cells, and the terminal has 80x25;"},
      {K, {30, 100, 600, 390},    GraphicsFallback::TooSmall,    "107x31 of the terminal's 6x13-pixel cells, and the terminal has 100x30;"},
      {K, {25, 80, 8320, 7500},   GraphicsFallback::TooLarge,    "reports 8320x7500 pixels for 80x25 cells"},
      {K, {25, 80, 65535, 65535}, GraphicsFallback::TooLarge,    "reports 65535x65535 pixels for 80x25 cells"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.says));
    // The reason is checked at its source, then the same size goes through GraphicsOutput, which
    // must refuse it and put the figures in its line.
    const GraphicsFit fit = fitGraphics(c.protocol, c.size);
    EXPECT_FALSE(fit.placement.has_value());
    EXPECT_EQ(fit.fallback, c.reason);
    GraphicsOutput output(c.protocol);
    EXPECT_FALSE(output.resize(c.size));
    const std::string line = output.fallbackLine();
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    // The beginning and the end of the line are the same for every reason; what `says` holds
    // stands between them.
    EXPECT_TRUE(line.starts_with("orbitalis: ") && line.ends_with("; showing the text picture")) << line;
  }
  // A size that fits leaves no line, so a caller can tell by the empty string that there is
  // nothing to report.
  GraphicsOutput fitting(K);
  EXPECT_TRUE(fitting.resize({25, 80, 640, 400}));
  EXPECT_EQ(fitting.fallbackLine(), "");
}

TEST(GraphicsChoice, OnlyTerminalsThatSayWhoTheyAre) {
  struct Case {
    // A null field is a variable that is not set. Either the second or the third field is enough
    // for kitty even when the terminal name says only xterm-256color.
    TerminalIdentity identity;
    std::optional<GraphicsProtocol> expected;
  };
  const auto K = GraphicsProtocol::Kitty, S = GraphicsProtocol::Sixel;
  // clang-format off
  const Case cases[] = {
      {{"xterm-kitty", nullptr, nullptr},    K},
      {{"xterm-256color", "1", nullptr},     K},
      {{"xterm-256color", nullptr, "230401"}, K},
      {{"foot", nullptr, nullptr},           S},
      {{"foot-extra", nullptr, nullptr},     S},
      {{"mlterm", nullptr, nullptr},         S},
      {{"xterm-256color", nullptr, nullptr}, std::nullopt},  // xterm draws sixels only when started so
      {{"xterm", nullptr, nullptr},          std::nullopt},
      {{nullptr, nullptr, nullptr},          std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identity.term != nullptr ? c.identity.term : "(no TERM)");
    EXPECT_EQ(protocolOfTerminal(c.identity), c.expected);
  }
  EXPECT_EQ(graphicsProtocolNamed("sixel"), GraphicsProtocol::Sixel);
  EXPECT_EQ(graphicsProtocolNamed("kitty"), GraphicsProtocol::Kitty);
  // Names must match exactly: a capital letter is enough for no protocol, as is an empty name.
  EXPECT_EQ(graphicsProtocolNamed("Sixel"), std::nullopt);
  EXPECT_EQ(graphicsProtocolNamed(""), std::nullopt);
}

// An explicit request beats the terminal name, but the multiplexer rows beat both: a kitty name
// with the tmux field set still gets text, and so does a kitty request under a terminal named
// screen. In this table a notice appears just where no protocol is chosen.
TEST(GraphicsChoice, TheOptionAloneAsksTheVariablesAndTmuxAlwaysGetsText) {
  struct Case {
    std::optional<GraphicsProtocol> asked;
    TerminalIdentity identity;
    std::optional<GraphicsProtocol> protocol;
    std::string_view noticeNames;  // a word the line must hold; empty: no line
  };
  const auto K = GraphicsProtocol::Kitty, S = GraphicsProtocol::Sixel;
  // clang-format off
  const Case cases[] = {
      {S,            {"xterm", nullptr, nullptr, nullptr},           S,            ""},
      {K,            {"xterm", nullptr, nullptr, nullptr},           K,            ""},   // asked for: used as asked
      {std::nullopt, {"xterm-kitty", nullptr, nullptr, nullptr},     K,            ""},
      {std::nullopt, {"foot", nullptr, nullptr, nullptr},            S,            ""},
      {std::nullopt, {"xterm", nullptr, nullptr, nullptr},           std::nullopt, "cannot tell"},
      {S,            {"tmux-256color", nullptr, nullptr, "tmux-socket,1,0"}, std::nullopt, "tmux"},
      {std::nullopt, {"xterm-kitty", "1", nullptr, "tmux-socket,1,0"},    std::nullopt, "tmux"},
      {S,            {"xterm", nullptr, nullptr, nullptr, "1234.pts-0.host"}, std::nullopt, "screen does not"},
      {std::nullopt, {"screen.xterm-256color", nullptr, nullptr, nullptr}, std::nullopt, "screen does not"},
      {K,            {"screen", "1", nullptr, nullptr},              std::nullopt, "screen does not"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identity.term);
    const GraphicsDecision decision = decideGraphics(c.asked, c.identity);
    EXPECT_EQ(decision.protocol, c.protocol);
    if (c.noticeNames.empty())
      EXPECT_EQ(decision.notice, "");
    else
      EXPECT_NE(decision.notice.find(c.noticeNames), std::string_view::npos) << decision.notice;
    // Checked for empty notices too, where it holds trivially.
    EXPECT_EQ(decision.notice.find('\n'), std::string_view::npos) << "one line";
  }
}

TEST(GraphicsOutput, FirstFrameIsTheScaledPicturePixelForPixel) {
  const std::pair<std::string, Screen> screens[] = {{"menu", menu()},
                                                    {"iron", ironSheet()},
                                                    {"edited line", editedLine()},
                                                    {"text mode", textModeScreen()}};
  // The second size has 9x18 cells, which divide neither 640 nor 400, so the right and bottom
  // edges of the picture end inside a cell.
  const TerminalPixels sizes[] = {XTERM_SIZE, {30, 100, 900, 540}};
  for (GraphicsProtocol protocol : BOTH) {
    for (const TerminalPixels size : sizes) {
      for (const auto& [name, screen] : screens) {
        SCOPED_TRACE(nameOf(protocol) + " " + name + " in cells of " +
                     std::to_string(size.width / size.columns));
        GraphicsOutput output(protocol);
        ASSERT_TRUE(output.resize(size));
        GraphicsTerminalModel model(size.rows, size.columns, size.width / size.columns,
                                    size.height / size.rows);
        model.feed(output.frame(screen));
        EXPECT_EQ(faultsOf(model), "");
        EXPECT_TRUE(samePicture(model.picture(), expectedPicture(protocol, size, screen)));
        // The output compares with the frame it sent last, so this second call must yield no bytes
        // at all.
        EXPECT_EQ(output.frame(screen), "") << "an unchanged screen costs nothing";
      }
    }
  }
}

// Every keystroke of a lookup, one frame each, into the same terminal: after each the
// terminal shows that screen, and a keystroke costs far less than the whole picture.
TEST(GraphicsOutput, UpdatesSendOnlyTheChangeAndLeaveTheWholePictureRight) {
  std::vector<Screen> screens =
      screensFor("nIro", {Keystroke::extended(Scan::Left), Keystroke::extended(Scan::Ins),
                          Keystroke::character('n'), Keystroke::character('\r'), Keystroke::character(' ')});
  // Put between two graphics screens, it makes two changes of mode, one into text and one back,
  // and neither may leave old pixels behind.
  screens.insert(screens.begin() + 2, textModeScreen());  // a change of colour in between
  for (GraphicsProtocol protocol : BOTH) {
    for (const TerminalPixels size : {XTERM_SIZE, TerminalPixels{30, 100, 900, 540}}) {
      SCOPED_TRACE(nameOf(protocol) + " in cells of " + std::to_string(size.width / size.columns));
      GraphicsOutput output(protocol);
      ASSERT_TRUE(output.resize(size));
      GraphicsTerminalModel model(size.rows, size.columns, size.width / size.columns,
                                  size.height / size.rows);
      // This frame is only measured, never fed to the model, so the output believes a picture is
      // shown that the model lacks. The erase and invalidate below bring them together again;
      // without invalidate() the next frame would be empty, as the screen has not changed.
      const std::size_t first = output.frame(screens.front()).size();
      model.feed(output.erase());
      output.invalidate();
      model.feed(output.frame(screens.front()));
      std::size_t largestKeystroke = 0;
      for (std::size_t i = 1; i < screens.size(); ++i) {
        SCOPED_TRACE("screen " + std::to_string(i));
        const std::string bytes = output.frame(screens[i]);
        model.feed(bytes);
        ASSERT_EQ(faultsOf(model), "");
        ASSERT_TRUE(samePicture(model.picture(), expectedPicture(protocol, size, screens[i])));
        // Only steps between two screens that both have an edit mark count as typing. Opening a
        // screen or changing mode may redraw much more and is left out of the cost.
        const bool typed = screens[i].mark() != EditMark::None && screens[i - 1].mark() != EditMark::None;
        if (typed) largestKeystroke = std::max(largestKeystroke, bytes.size());
      }
      // Guards the next check, which would pass with nothing measured if no step had counted as
      // typing.
      EXPECT_GT(largestKeystroke, 0u);
      EXPECT_LT(largestKeystroke * 4, first) << "a keystroke cost " << largestKeystroke << " of " << first;
      // The same bound that the kitty test below checks after each frame.
      EXPECT_LE(model.imagesShown(), 17u);
    }
  }
}

// A long session stacks no more than a bounded number of kitty images.
TEST(GraphicsOutput, KittyPatchesAreBoundedAndCoveredOnesDeleted) {
  GraphicsOutput output(GraphicsProtocol::Kitty);
  const TerminalPixels size{25, 80, 640, 400};
  ASSERT_TRUE(output.resize(size));
  GraphicsTerminalModel model(25, 80, 8, 16);
  Screen screen = menu();
  model.feed(output.frame(screen));
  for (int i = 0; i < 60; ++i) {
    // The row cycles through 1 to 25. The column advances by 7 modulo 80, and as 7 and 80 share no
    // factor, the 60 steps use 60 different columns: no character lands on an earlier one, and
    // every step changes a new place.
    screen.moveCursor(1 + i % 25, 1 + (i * 7) % 80);
    screen.writeChar(static_cast<std::uint8_t>('A' + i % 26));
    model.feed(output.frame(screen));
    // Checked after each frame, since a bound exceeded for a while and then restored would not
    // show at the end.
    ASSERT_LE(model.imagesShown(), 17u);
  }
  EXPECT_EQ(faultsOf(model), "");
  EXPECT_TRUE(samePicture(model.picture(), expectedPicture(GraphicsProtocol::Kitty, size, screen)));
  // Erasing must delete the images themselves, not just paint over them, so the model's count
  // falls to 0.
  model.feed(output.erase());
  EXPECT_EQ(model.imagesShown(), 0u);
}

// Pixels that hardly compress make a PNG of many chunks, each continuation carrying only m= (and q=2).
TEST(GraphicsOutput, LargeKittyImagesGoInChunks) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  std::uint32_t noise = 12345;
  for (int i = 0; i < 16000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same picture on every
    // run. The coordinates come from shifted values because the low bits of such a generator
    // repeat after short periods.
    noise = noise * 1103515245u + 12345u;
    const int x1 = static_cast<int>(noise >> 8) % SCREEN_WIDTH,
              y1 = static_cast<int>(noise >> 20) % SCREEN_HEIGHT;
    screen.drawLine(x1, y1, x1 + 3, y1);
  }
  // Cells of 11x25 pixels give factors 2 and 5, a picture of 1280x1000, which makes the PNG larger
  // than at 1x2.
  const TerminalPixels size{40, 120, 1320, 1000};
  GraphicsOutput output(GraphicsProtocol::Kitty);
  ASSERT_TRUE(output.resize(size));
  GraphicsTerminalModel model(size.rows, size.columns, 11, 25);
  model.feed(output.frame(screen));
  EXPECT_EQ(faultsOf(model), "");
  // At least four chunks, so there are continuations in the middle as well as a first and a last
  // one.
  EXPECT_GT(model.kittyChunks, 3);
  EXPECT_TRUE(samePicture(model.picture(), expectedPicture(GraphicsProtocol::Kitty, size, screen)));
}

// A resize measures again and draws everything, the old images gone first.
TEST(GraphicsOutput, ResizeDrawsEverythingAgain) {
  for (GraphicsProtocol protocol : BOTH) {
    SCOPED_TRACE(nameOf(protocol));
    GraphicsOutput output(protocol);
    ASSERT_TRUE(output.resize(XTERM_SIZE));
    const Screen screen = ironSheet();
    // The bytes are thrown away; the call only makes the output remember this screen as sent, at
    // the old size.
    output.frame(screen);
    const TerminalPixels bigger{70, 240, 1920, 1120};
    ASSERT_TRUE(output.resize(bigger));
    // A fresh model starts blank, so an output that sent just the difference from the old frame
    // would fail the comparison.
    GraphicsTerminalModel model(bigger.rows, bigger.columns, 8, 16);
    model.feed(output.frame(screen));
    EXPECT_EQ(faultsOf(model), "");
    EXPECT_TRUE(samePicture(model.picture(), expectedPicture(protocol, bigger, screen)));
    // Once a size is refused, frame() gives no bytes, though a picture was shown before.
    EXPECT_FALSE(output.resize({25, 80, 0, 0}));
    EXPECT_EQ(output.frame(screen), "");
  }
}

TEST(PngEncoder, PicturesReadBackByLibpng) {
  struct Case {
    int width, height;
    int pattern;  // 0 empty, 1 full, 2 stripes, 3 noise, 4 long rows repeated far apart
  };
  // Widths such as 7, 9 and 1283 are not multiples of 8, so at one bit per pixel a row ends
  // partway through a byte; 1x1 is the smallest picture.
  const Case cases[] = {{1, 1, 1},      {7, 3, 2},      {9, 5, 3},     {640, 200, 0},
                        {1280, 400, 2}, {1283, 401, 3}, {2560, 30, 4}, {300, 300, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " pattern " +
                 std::to_string(c.pattern));
    BitPicture picture(c.width, c.height);
    std::uint32_t noise = 7;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        noise = noise * 1103515245u + 12345u;
        // Pattern 2 alternates runs of three pixels and swaps them on each row. Pattern 4 depends
        // on y / 10, so each long row comes ten times before the next kind, giving three kinds
        // over its 30 rows.
        const bool on = c.pattern == 1 || (c.pattern == 2 && (x / 3 + y) % 2 == 0) ||
                        (c.pattern == 3 && (noise >> 16) % 3 == 0) ||
                        (c.pattern == 4 && (x * x + y / 10) % 7 < 3);
        if (on) picture.setPixel(x, y);
      }
    const auto decoded = decodePng(encodePng(picture, {0, 0, 0}, {170, 170, 170}));
    // Must stop the test here, as the lines below dereference the result.
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, c.width);
    ASSERT_EQ(decoded->height, c.height);
    int differing = 0;
    // Differences are summed and checked once, so a broken encoder gives one failure for a picture
    // rather than one for each pixel. 0xAAAAAA is the lit colour passed in, 170 in each channel.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        differing += decoded->at(x, y) != (picture.pixel(x, y) ? 0xAAAAAAu : 0u);
    EXPECT_EQ(differing, 0);
  }
}

// The measured sizes: the 1-bit PNG of a menu at 1x2 is about a kilobyte.
TEST(PngEncoder, TheMenuCompressesToAboutAKilobyte) {
  // The region is given in scaled pixels: 640x200 at 1x2 is 640x400, or 32000 bytes at one bit per
  // pixel. The limit of 2000 thus asks for a sixteenth of that, with room above the usual size.
  const BitPicture picture = scaledRegion(menu().displayPixels(), 1, 2, {0, 0, 640, 400});
  EXPECT_LT(encodePng(picture, {0, 0, 0}, {255, 255, 255}).size(), 2000u);
}

}  // namespace
