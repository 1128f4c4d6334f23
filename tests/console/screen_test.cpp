// The screen rules: modes, clearing, cursor, character and text writing, line ends,
// scrolling and lines, compared on the Screen value directly.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>

#include "console/cp437.h"
#include "console/glyphs.h"
#include "console/screen_text.h"

namespace {

Screen graphicsScreen() {
  Screen s;
  s.setMode(ScreenMode::GraphicsMode);
  return s;
}

std::string row(const Screen& s, int r) { return screenTextRows(s)[r - 1]; }

int setPixels(const Raster& r) {
  int n = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) n += r.pixel(x, y);
  return n;
}

TEST(ScreenModes, SwitchBlanksAndHomesSameModeChangesNothing) {
  Screen s = graphicsScreen();
  ASSERT_TRUE(s.moveCursor(5, 10));
  s.writeText("abc");
  ASSERT_TRUE(s.drawLine(0, 100, 639, 100));
  const Screen before = s;
  s.setMode(ScreenMode::GraphicsMode);
  EXPECT_EQ(s, before);

  s.setMode(ScreenMode::TextMode);
  EXPECT_EQ(s.mode(), ScreenMode::TextMode);
  EXPECT_EQ(s.cursor(), (Cursor{1, 1}));
  EXPECT_EQ(setPixels(s.raster()), 0);
  EXPECT_EQ(row(s, 5), "");
  const Screen text = s;
  s.setMode(ScreenMode::TextMode);
  EXPECT_EQ(s, text);
}

TEST(ScreenClear, RemovesTextLinesAndRowTwentyFive) {
  Screen s = graphicsScreen();
  ASSERT_TRUE(s.moveCursor(25, 1));
  s.writeText("bottom");
  s.drawLine(100, 0, 500, 150);
  s.clearScreen();
  EXPECT_EQ(setPixels(s.raster()), 0);
  EXPECT_EQ(s.cursor(), (Cursor{1, 1}));
  for (int r = 1; r <= TEXT_ROWS; ++r) EXPECT_EQ(row(s, r), "");
}

TEST(ScreenCursor, RangeIsRowsOneToTwentyFiveColumnsOneToEighty) {
  struct Case {
    int row, column;
    bool ok;
  };
  const Case cases[] = {{25, 1, true}, {1, 80, true},  {26, 1, false}, {0, 5, false},
                        {5, 0, false}, {5, 81, false}, {-1, -1, false}};
  for (const auto& c : cases) {
    Screen s = graphicsScreen();
    ASSERT_TRUE(s.moveCursor(3, 3));
    EXPECT_EQ(s.moveCursor(c.row, c.column), c.ok) << c.row << "," << c.column;
    EXPECT_EQ(s.cursor(), c.ok ? (Cursor{c.row, c.column}) : (Cursor{3, 3}));
  }
}

// Each case: cursor, the writes, then the rows that must read so and where the cursor ends.
struct WriteCase {
  const char* name;
  int row, column;
  std::string first;
  bool firstIsLine;
  std::string second;  // written with writeText after the first, if not empty
  std::vector<std::pair<int, std::string>> rows;
  Cursor end;
};

TEST(ScreenWriting, FitCheckWrapAndLineEnds) {
  const std::string hundred = std::string(80, 'x') + std::string(20, 'y');
  // clang-format off
  const WriteCase cases[] = {
      {"wait message", 1, 1, "Accesing data...please wait.", true, "", {{1, "Accesing data...please wait."}}, {2, 1}},
      {"three at 78 then one wraps", 5, 78, "abc", false, "d",
       {{5, std::string(77, ' ') + "abc"}, {6, "d"}}, {6, 2}},
      {"ten at 75 start the next row", 5, 75, "0123456789", false, "", {{5, ""}, {6, "0123456789"}}, {6, 11}},
      {"hundred at column 1 wraps", 5, 1, hundred, false, "", {{5, std::string(80, 'x')}, {6, std::string(20, 'y')}}, {6, 21}},
      {"line ending at 80 leaves no blank row", 7, 71, "0123456789", true, "z",
       {{7, std::string(70, ' ') + "0123456789"}, {8, "z"}}, {8, 2}},
      {"empty line is only a line end", 9, 40, "", true, "", {{9, ""}}, {10, 1}},
      {"write leaves wrap pending at 81", 3, 71, "0123456789", false, "", {{3, std::string(70, ' ') + "0123456789"}}, {3, 81}},
      {"a character after the pending wrap starts the next row", 3, 71, "0123456789", false, "z",
       {{3, std::string(70, ' ') + "0123456789"}, {4, "z"}}, {4, 2}},
      {"line on row 23 does not scroll", 23, 1, "row23", true, "", {{23, "row23"}, {24, ""}}, {24, 1}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s = graphicsScreen();
    ASSERT_TRUE(s.moveCursor(c.row, c.column));
    if (c.firstIsLine)
      s.writeLine(c.first);
    else
      s.writeText(c.first);
    if (!c.second.empty()) s.writeText(c.second);
    for (const auto& [r, text] : c.rows) EXPECT_EQ(row(s, r), text) << "row " << r;
    EXPECT_EQ(s.cursor(), c.end);
  }
}

TEST(ScreenWriting, BoilingPointLineFillsColumns45To79) {
  Screen s = graphicsScreen();
  ASSERT_TRUE(s.moveCursor(15, 45));
  s.writeText("Boiling Point: ");
  s.writeText("-252.87");
  s.writeLine(" deg. Celcius");
  EXPECT_EQ(row(s, 15), std::string(44, ' ') + "Boiling Point: -252.87 deg. Celcius");
  EXPECT_EQ(row(s, 15).size(), 79u);
  EXPECT_EQ(s.cursor(), (Cursor{16, 1}));
}

TEST(ScreenWriting, CharacterReplacesLinePixelsInItsCell) {
  Screen s = graphicsScreen();
  s.drawLine(0, 4, 639, 4);  // through the middle of row 1
  ASSERT_TRUE(s.moveCursor(1, 3));
  s.writeChar('A');
  for (int line = 0; line < 8; ++line) EXPECT_EQ(s.raster().cellLine(1, 3, line), GLYPHS['A'][line]);
  EXPECT_EQ(s.raster().cellLine(1, 4, 0), 0);
  EXPECT_EQ(s.raster().cellLine(1, 4, 4), 0xFF);
}

TEST(ScreenScrolling, LineEndOnRow24MovesRows2To24UpAndKeepsRow25) {
  for (int start : {24, 25}) {
    SCOPED_TRACE(start);
    Screen s = graphicsScreen();
    ASSERT_TRUE(s.moveCursor(1, 1));
    s.writeText("lost");
    ASSERT_TRUE(s.moveCursor(2, 1));
    s.writeText("second");
    ASSERT_TRUE(s.moveCursor(25, 1));
    s.writeText("status");
    s.drawLine(0, 76, 639, 76);     // row 10, pixel row 4
    s.drawLine(96, 196, 639, 196);  // row 25, right of its text
    ASSERT_TRUE(s.moveCursor(start, 1));
    s.writeLine("new");
    EXPECT_EQ(row(s, 1), "second");
    EXPECT_EQ(row(s, 23), start == 24 ? "new" : "");
    EXPECT_EQ(row(s, 24), "");
    EXPECT_EQ(row(s, 25).substr(0, 6), start == 25 ? "newtus" : "status");
    EXPECT_EQ(s.cursor(), (Cursor{24, 1}));
    // the line moved up with its row, row 25's stayed
    EXPECT_TRUE(s.raster().pixel(100, 68));
    EXPECT_FALSE(s.raster().pixel(100, 76));
    EXPECT_TRUE(s.raster().pixel(100, 196));
    for (int y = 184; y < 192; ++y) EXPECT_FALSE(s.raster().pixel(100, y));
  }
}

TEST(ScreenScrolling, TextModeScrollsCellsToo) {
  Screen s;
  ASSERT_TRUE(s.moveCursor(24, 1));
  s.writeText("last");
  s.writeLine("");
  EXPECT_EQ(row(s, 23), "last");
  EXPECT_EQ(row(s, 24), "");
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  int pixels;  // how many pixels are set
  std::vector<std::pair<int, int>> on;
};

TEST(ScreenLines, PixelsOfHorizontalVerticalSlopingAndClippedLines) {
  // clang-format off
  const LineCase cases[] = {
      {"menu top", 100, 0, 500, 0, 401, {{100, 0}, {500, 0}}},
      {"reversed bottom", 500, 150, 100, 150, 401, {{100, 150}, {500, 150}}},
      {"vertical", 500, 0, 500, 150, 151, {{500, 0}, {500, 150}}},
      {"single point", 7, 7, 7, 7, 1, {{7, 7}}},
      {"sloping, x longer", 0, 0, 10, 4, 11, {{0, 0}, {10, 4}, {5, 2}}},
      {"equal spans count the vertical axis", 0, 0, 5, 5, 6, {{0, 0}, {3, 3}, {5, 5}}},
      {"sloping, y longer", 3, 0, 0, 9, 10, {{3, 0}, {0, 9}}},
      {"clipped at both ends", -100, 50, 800, 50, 640, {{0, 50}, {639, 50}}},
      {"both ends off screen crossing it", -10, -10, 700, 700, 200, {{0, 0}, {199, 199}}},
      {"wholly off screen", 700, 0, 900, 100, 0, {}},
      {"far away end points", -2000000000, 100, 2000000000, 100, 640, {{320, 100}}},
      {"level, inside one byte", 2, 9, 5, 9, 4, {{2, 9}, {5, 9}}},
      {"level, from mid-byte to mid-byte", 3, 9, 12, 9, 10, {{3, 9}, {7, 9}, {8, 9}, {12, 9}}},
      {"level, above the screen", -5, -1, 50, -1, 0, {}},
      {"level, below the screen", 0, 200, 639, 200, 0, {}},
      {"upright, from mid-cell to mid-cell", 9, 5, 9, 20, 16, {{9, 5}, {9, 7}, {9, 8}, {9, 20}}},
      {"upright, clipped at both ends", 639, -50, 639, 300, 200, {{639, 0}, {639, 199}}},
      {"upright, left of the screen", -1, 0, -1, 199, 0, {}},
      {"upright, far away end points", 0, 2000000000, 0, -2000000000, 200, {{0, 100}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s = graphicsScreen();
    ASSERT_TRUE(s.drawLine(c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(setPixels(s.raster()), c.pixels);
    for (auto [x, y] : c.on) EXPECT_TRUE(s.raster().pixel(x, y)) << x << "," << y;
    EXPECT_EQ(s.cursor(), (Cursor{1, 1}));
  }
}

// Sloping lines as small pictures: a pixel per step along the longer axis, the nearest one
// across it, and a tie rounded away from the first point (so direction shows only in ties).
TEST(ScreenLines, SlopingLinesStepAsPictured) {
  struct PictureCase {
    const char* name;
    int x1, y1, x2, y2;
    std::string picture;  // the region from (0, 0), one line per pixel row
  };
  // clang-format off
  const PictureCase cases[] = {
      {"x longer", 0, 0, 10, 4,
       "##.........\n"
       "..##.......\n"
       "....###....\n"
       ".......##..\n"
       ".........##\n"},
      {"y longer, leaning left", 3, 0, 0, 9,
       "...#\n" "...#\n" "..#.\n" "..#.\n" "..#.\n" ".#..\n" ".#..\n" ".#..\n" "#...\n" "#...\n"},
      {"x longer, ties away from the first point", 0, 0, 4, 2,
       "#....\n"
       ".##..\n"
       "...##\n"},
      {"the same line drawn back", 4, 2, 0, 0,
       "##...\n"
       "..##.\n"
       "....#\n"},
      {"y longer, ties away from the first point", 0, 0, 2, 4,
       "#..\n" ".#.\n" ".#.\n" "..#\n" "..#\n"},
      {"the same line drawn back", 2, 4, 0, 0,
       "#..\n" "#..\n" ".#.\n" ".#.\n" "..#\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s = graphicsScreen();
    ASSERT_TRUE(s.drawLine(c.x1, c.y1, c.x2, c.y2));
    const int width = static_cast<int>(c.picture.find('\n'));
    const int height = static_cast<int>(c.picture.size()) / (width + 1);
    EXPECT_EQ(pixelPicture(s.raster(), 0, 0, width, height), c.picture);
    EXPECT_EQ(setPixels(s.raster()), static_cast<int>(std::count(c.picture.begin(), c.picture.end(), '#')))
        << "nothing outside the picture";
  }
}

// Level and upright lines are filled a byte or a cell at a time: over every start within a
// cell and lengths from one pixel to several cells, they set exactly the pixels and mark
// exactly the cells that setting their pixels one by one does.
TEST(ScreenLines, LevelAndUprightLinesSetTheirPixelsAsOneByOne) {
  for (const bool level : {true, false}) {
    for (int from = 0; from < 24; ++from) {
      for (int length = 1; length <= 40; ++length) {
        SCOPED_TRACE(std::string(level ? "level" : "upright") + " from " + std::to_string(from) +
                     ", length " + std::to_string(length));
        const int to = from + length - 1, across = 13;  // the fixed coordinate, inside a cell
        Screen s = graphicsScreen();
        Raster expected;
        if (level) {
          s.drawLine(to, across, from, across);
          for (int x = from; x <= to; ++x) expected.setPixel(x, across);
        } else {
          s.drawLine(across, to, across, from);
          for (int y = from; y <= to; ++y) expected.setPixel(across, y);
        }
        ASSERT_EQ(s.raster(), expected);
        for (int r = 1; r <= TEXT_ROWS; ++r)
          for (int column = 1; column <= TEXT_COLUMNS; ++column)
            ASSERT_EQ(s.raster().drawnOn(r, column, 1), expected.drawnOn(r, column, 1)) << r << "," << column;
      }
    }
  }
}

TEST(ScreenLines, DirectionMakesNoDifferenceForStraightLines) {
  Screen a = graphicsScreen(), b = graphicsScreen();
  a.drawLine(500, 150, 100, 150);
  b.drawLine(100, 150, 500, 150);
  a.drawLine(100, 150, 100, 0);
  b.drawLine(100, 0, 100, 150);
  EXPECT_EQ(a, b);
}

TEST(ScreenLines, RefusedInTextMode) {
  Screen s;
  EXPECT_FALSE(s.drawLine(0, 0, 10, 0));
  EXPECT_EQ(setPixels(s.raster()), 0);
}

// Every byte of the value: the whole raster, every code, the cursor, the mode and the mark.
bool sameInEveryByte(const Screen& a, const Screen& b) {
  if (!(a.raster() == b.raster()) || a.cursor() != b.cursor() || a.mode() != b.mode() || a.mark() != b.mark())
    return false;
  for (int r = 1; r <= TEXT_ROWS; ++r)
    if (a.codes(r, 1, TEXT_COLUMNS) != b.codes(r, 1, TEXT_COLUMNS)) return false;
  return true;
}

bool sameRowInEveryByte(const Screen& a, const Screen& b, int r) {
  for (int c = 1; c <= TEXT_COLUMNS; ++c)
    if (a.raster().cellWord(r, c) != b.raster().cellWord(r, c)) return false;
  return a.codes(r, 1, TEXT_COLUMNS) == b.codes(r, 1, TEXT_COLUMNS);
}

// Clearing, copying and comparing pass over the cells each screen has used only, and screens
// copied from one another compare equal at once until one changes; whatever was written,
// drawn (off the raster too), scrolled, marked or switched, they agree with the whole value.
TEST(ScreenValue, ClearCopyAndCompareAgreeWithEveryByte) {
  std::mt19937 random(25);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Screen a = graphicsScreen(), b = graphicsScreen();
  for (int step = 0; step < 4000; ++step) {
    Screen& s = pick(0, 1) == 0 ? a : b;
    switch (pick(0, 12)) {
      case 0: {
        s.clearScreen();
        Screen blank;
        blank.setMode(s.mode());
        blank.setMark(s.mark());
        ASSERT_TRUE(sameInEveryByte(s, blank)) << step;
        for (int r = 1; r <= TEXT_ROWS; ++r) ASSERT_FALSE(s.raster().drawnOn(r, 1, TEXT_COLUMNS)) << step;
        break;
      }
      case 1:
        s.drawLine(pick(-900, 1500), pick(-900, 1100), pick(-900, 1500), pick(-900, 1100));
        break;
      case 2:
        s.drawLine(pick(0, 639), pick(0, 199), pick(0, 639), pick(0, 199));
        break;
      case 3:
        if (pick(0, 1) == 0) s.moveCursor(pick(24, TEXT_ROWS), 1);
        s.newLine();  // scrolls from rows 24 and 25
        break;
      case 5:
        s.writeChar(pick(0, 2) != 0 ? BLANK : 'z');
        break;
      case 6:
        s.setMark(static_cast<EditMark>(pick(0, 2)));
        break;
      case 8:
        s.moveCursor(pick(1, TEXT_ROWS), pick(1, TEXT_COLUMNS));
        break;
      case 7:
        if (pick(0, 9) == 0)
          s.setMode(s.mode() == ScreenMode::GraphicsMode ? ScreenMode::TextMode : ScreenMode::GraphicsMode);
        break;
      case 4: {
        Screen& other = &s == &a ? b : a;
        other = s;
        ASSERT_TRUE(sameInEveryByte(other, s)) << step;
        break;
      }
      default: {
        s.moveCursor(pick(1, TEXT_ROWS), pick(1, TEXT_COLUMNS));
        // Mostly blanks, so that equal screens come to have used different cells.
        const char code = pick(0, 2) != 0 ? ' ' : static_cast<char>('a' + pick(0, 3));
        s.writeText(std::string(static_cast<std::size_t>(pick(1, 12)), code));
      }
    }
    ASSERT_EQ(a == b, sameInEveryByte(a, b)) << step;
    for (int r = 1; r <= TEXT_ROWS; ++r) ASSERT_EQ(a.sameRow(b, r), sameRowInEveryByte(a, b, r)) << step;
  }
}

TEST(ScreenMark, DisplayPixelsInvertsTheCursorCellOnly) {
  Screen s = graphicsScreen();
  ASSERT_TRUE(s.moveCursor(3, 5));
  s.writeChar('A');
  ASSERT_TRUE(s.moveCursor(3, 5));
  const Raster plain = s.raster();
  EXPECT_EQ(s.displayPixels(), plain);

  s.setMark(EditMark::Overwrite);
  Raster shown = s.displayPixels();
  for (int l = 0; l < 8; ++l) EXPECT_EQ(shown.cellLine(3, 5, l), static_cast<std::uint8_t>(~GLYPHS['A'][l]));
  EXPECT_EQ(s.raster(), plain) << "the mark is never written into the raster";

  s.setMark(EditMark::Insert);
  shown = s.displayPixels();
  for (int l = 0; l < 4; ++l) EXPECT_EQ(shown.cellLine(3, 5, l), GLYPHS['A'][l]);
  for (int l = 4; l < 8; ++l) EXPECT_EQ(shown.cellLine(3, 5, l), static_cast<std::uint8_t>(~GLYPHS['A'][l]));
  EXPECT_EQ(shown.cellLine(3, 6, 7), 0);
}

TEST(ScreenText, UnknownValueShowsAsOneUnbrokenLine) {
  Screen s = graphicsScreen();
  ASSERT_TRUE(s.moveCursor(13, 45));
  s.writeText("\xC4\xC4\xC4\xC4");
  EXPECT_EQ(row(s, 13), std::string(44, ' ') + "────");
  for (int x = 352; x < 384; ++x) EXPECT_TRUE(s.raster().pixel(x, 12 * 8 + 4)) << x;
}

TEST(ScreenText, CellsThatLinesCrossAreDrawnByConnection) {
  Screen s = graphicsScreen();
  s.drawLine(100, 0, 500, 0);
  s.drawLine(500, 0, 500, 150);
  s.drawLine(500, 150, 100, 150);
  s.drawLine(100, 150, 100, 0);
  s.drawLine(100, 25, 500, 25);
  const auto rows = screenTextRows(s);
  EXPECT_EQ(
      rows[0], std::string(12, ' ') + "┌" + [] {
        std::string t;
        for (int i = 0; i < 49; ++i) t += "─";
        return t;
      }() + "┐");
  EXPECT_EQ(rows[3].substr(12, 3), "├");
  EXPECT_EQ(rows[18].substr(12, 3), "└");
  EXPECT_EQ(rows[1], std::string(12, ' ') + "│" + std::string(49, ' ') + "│");
  // a lone dot gets the nearest block character rather than a blank
  Screen dot = graphicsScreen();
  dot.drawLine(1, 1, 1, 1);
  EXPECT_EQ(screenTextRows(dot)[0], "▘");
}

// The rows are built a run of cells at a time, with shortcuts for blank runs, for plain text
// and for cells nothing was drawn on; each row must still read as its cells show one by one.
TEST(ScreenText, RowsReadAsTheirCellsShowOneByOne) {
  struct Case {
    const char* name;
    void (*build)(Screen&);
  };
  // clang-format off
  const Case cases[] = {
      {"text and lines apart", [](Screen& s) {
         s.drawLine(100, 0, 500, 0); s.drawLine(500, 0, 500, 150);
         s.moveCursor(2, 17); s.writeText("     * * * ORBITALIS * * *"); }},
      {"text written over lines", [](Screen& s) {
         s.drawLine(0, 4, 639, 4); s.drawLine(20, 0, 20, 199); s.moveCursor(1, 1); s.writeText("Iron's report"); }},
      {"lines drawn over text", [](Screen& s) {
         s.moveCursor(3, 1); s.writeText("Atomic Radius: 126 picometers"); s.drawLine(0, 20, 300, 20);
         s.drawLine(36, 0, 36, 199); s.drawLine(0, 0, 639, 199); }},
      {"runs ending on the edges of printable ASCII", [](Screen& s) {
         s.moveCursor(5, 1); s.writeText(" ~~~~~~\x1F"); s.writeText("\x7F       "); s.writeText("        ");
         s.writeText("!\x80!!!!!!"); s.writeText("        ~"); }},
      {"every code", [](Screen& s) {
         for (int cell = 0; cell < 2000; ++cell) {
           s.moveCursor(cell / 80 + 1, cell % 80 + 1); s.writeChar(static_cast<std::uint8_t>(cell * 7)); } }},
      {"lines scrolled up with the text", [](Screen& s) {
         s.drawLine(0, 180, 639, 180); s.drawLine(8, 170, 8, 191); s.moveCursor(23, 5); s.writeText("kept");
         s.moveCursor(24, 1); s.newLine(); s.newLine(); }},
      {"trailing cells blank after drawn ones", [](Screen& s) {
         s.drawLine(600, 8, 639, 8); s.moveCursor(2, 60); s.writeText("   "); s.drawLine(0, 199, 639, 199); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s = graphicsScreen();
    c.build(s);
    const auto rows = screenTextRows(s);
    for (int r = 1; r <= TEXT_ROWS; ++r) {
      std::string expected;
      for (int column = 1; column <= TEXT_COLUMNS; ++column)
        appendUtf8(expected, shownCharacter(s, r, column));
      expected.erase(expected.find_last_not_of(' ') + 1);
      EXPECT_EQ(rows[r - 1], expected) << "row " << r;
    }
  }
}

// Plain text is copied as its codes: code page 437 shows codes 32 to 126 as those ASCII
// characters.
TEST(ScreenText, PrintableCodesShowAsTheirAsciiCharacters) {
  for (int code = 32; code <= 126; ++code)
    EXPECT_EQ(CP437_TO_UNICODE[code], static_cast<char32_t>(code)) << code;
}

// A line that sets only pixels a character already has leaves that character; the screen
// equals one where the line was never drawn.
TEST(ScreenText, LineWithinAGlyphLeavesTheCharacter) {
  Screen plain = graphicsScreen(), drawn = graphicsScreen();
  for (Screen* s : {&plain, &drawn}) {
    s->moveCursor(1, 1);
    s->writeChar('A');
  }
  int line = 0;
  while (GLYPHS['A'][line] == 0) ++line;
  const int x = std::countl_zero(GLYPHS['A'][line]);
  drawn.drawLine(x, line, x, line);
  EXPECT_EQ(drawn, plain);
  EXPECT_EQ(row(drawn, 1), "A");
}

}  // namespace
