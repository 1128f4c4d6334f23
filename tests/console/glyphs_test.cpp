// Checks that the generated glyph data is code page 437, upright, unmirrored and complete.
#include "console/glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Whether the pixel at column x (0 is the left) of one glyph row is set.
bool pixel(std::uint8_t row, int x) { return ((row >> (7 - x)) & 1) != 0; }

// A glyph as '#'/'.' lines, so that a failure shows the shape.
std::string picture(const Glyph& glyph) {
  std::string text;
  for (std::uint8_t row : glyph) {
    text += '\n';
    for (int x = 0; x < 8; ++x) text += pixel(row, x) ? '#' : '.';
  }
  return text;
}

// A glyph is blank when it sets no pixel.
bool blank(const Glyph& glyph) {
  for (std::uint8_t row : glyph)
    if (row != 0) return false;
  return true;
}

// The mean column of the set pixels in one row (the row must not be empty).
double meanColumn(std::uint8_t row) {
  int sum = 0;
  for (int x = 0; x < 8; ++x)
    if (pixel(row, x)) sum += x;
  return static_cast<double>(sum) / std::popcount(row);
}

// An arrow head points right when its middle rows sit further right than its top row.
bool pointsRight(const Glyph& glyph) {
  int top = 0;
  while (top < 8 && glyph[top] == 0) ++top;
  if (top >= 3) return false;
  return meanColumn(glyph[3]) > meanColumn(glyph[top]) + 1.0;
}

// Which edges of its cell a glyph touches.
struct Edges {
  bool left, right, up, down;
  bool operator==(const Edges&) const = default;
};

// A glyph touches the left or right edge with any pixel of its outer column, top or bottom
// with any pixel of its outer row; that is where a box-drawing line meets its neighbour.
Edges edges(const Glyph& glyph) {
  Edges e{false, false, glyph[0] != 0, glyph[7] != 0};
  for (std::uint8_t row : glyph) {
    e.left = e.left || pixel(row, 0);
    e.right = e.right || pixel(row, 7);
  }
  return e;
}

}  // namespace

TEST(Glyphs, Code196IsOneLineOnRowFourThatJoinsItsNeighbours) {
  const Glyph& line = GLYPHS[196];
  EXPECT_EQ(line, (Glyph{0, 0, 0, 0, 0xFF, 0, 0, 0})) << picture(line);
  // Four of them side by side, as the unknown value is drawn: 32 pixels on row 4, no gap.
  for (int x = 0; x < 32; ++x) EXPECT_TRUE(pixel(line[4], x % 8)) << "pixel " << x;
}

TEST(Glyphs, OnlyCodes0And32And255AreBlank) {
  for (int code = 0; code < 256; ++code) {
    bool expected = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(blank(GLYPHS[code]), expected) << "code " << code << picture(GLYPHS[code]);
  }
}

// The block elements are exact by definition, and show both the row order and the bit order.
TEST(Glyphs, BlockElementsFillTheirPartOfTheCell) {
  struct Case {
    int code;
    Glyph rows;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
      {220, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // lower half
      {221, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half
      {222, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},  // right half
      {223, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // upper half
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(GLYPHS[c.code], c.rows) << "code " << c.code << picture(GLYPHS[c.code]);
}

// Code pages 850 and 865 put letters where 437 has some of these, so this finds a wrong font.
TEST(Glyphs, BoxDrawingCharactersReachTheEdgesTheyJoin) {
  constexpr bool L = true, R = true, U = true, D = true, o = false;
  struct Case {
    int code;
    Edges joins;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {179, {o, o, U, D}},  // │
      {180, {L, o, U, D}},  // ┤
      {181, {L, o, U, D}},  // ╡
      {182, {L, o, U, D}},  // ╢
      {183, {L, o, o, D}},  // ╖
      {184, {L, o, o, D}},  // ╕
      {185, {L, o, U, D}},  // ╣
      {186, {o, o, U, D}},  // ║
      {187, {L, o, o, D}},  // ╗
      {188, {L, o, U, o}},  // ╝
      {189, {L, o, U, o}},  // ╜
      {190, {L, o, U, o}},  // ╛
      {191, {L, o, o, D}},  // ┐
      {192, {o, R, U, o}},  // └
      {193, {L, R, U, o}},  // ┴
      {194, {L, R, o, D}},  // ┬
      {195, {o, R, U, D}},  // ├
      {196, {L, R, o, o}},  // ─
      {197, {L, R, U, D}},  // ┼
      {198, {o, R, U, D}},  // ╞
      {199, {o, R, U, D}},  // ╟
      {200, {o, R, U, o}},  // ╚
      {201, {o, R, o, D}},  // ╔
      {202, {L, R, U, o}},  // ╩
      {203, {L, R, o, D}},  // ╦
      {204, {o, R, U, D}},  // ╠
      {205, {L, R, o, o}},  // ═
      {206, {L, R, U, D}},  // ╬
      {207, {L, R, U, o}},  // ╧
      {208, {L, R, U, o}},  // ╨
      {209, {L, R, o, D}},  // ╤
      {210, {L, R, o, D}},  // ╥
      {211, {o, R, U, o}},  // ╙
      {212, {o, R, U, o}},  // ╘
      {213, {o, R, o, D}},  // ╒
      {214, {o, R, o, D}},  // ╓
      {215, {L, R, U, D}},  // ╫
      {216, {L, R, U, D}},  // ╪
      {217, {L, o, U, o}},  // ┘
      {218, {o, R, o, D}},  // ┌
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(edges(GLYPHS[c.code]), c.joins) << "code " << c.code << picture(GLYPHS[c.code]);
}

TEST(Glyphs, LetterLHasItsStemOnTheLeftAndItsFootAtTheBottom) {
  const Glyph& l = GLYPHS['L'];
  int last = 7;
  while (last > 0 && l[last] == 0) --last;
  for (int y = 0; y <= last; ++y) {
    ASSERT_NE(l[y], 0) << "row " << y << picture(l);
    EXPECT_LT(std::countl_zero(l[y]), 4) << "row " << y << picture(l);  // first pixel on the left
  }
  EXPECT_GT(std::popcount(l[last]), 4) << picture(l);
}

TEST(Glyphs, ArrowsAndGuillemetsPointTheirWay) {
  for (int code : {int{'>'}, 0x10, 175})
    EXPECT_TRUE(pointsRight(GLYPHS[code])) << "code " << code << picture(GLYPHS[code]);
  for (int code : {int{'<'}, 0x11, 174})
    EXPECT_FALSE(pointsRight(GLYPHS[code])) << "code " << code << picture(GLYPHS[code]);
}

// Codes 155 and 157 are ¢ and ¥ in code page 437 (ø and Ø in 865): both have a stem
// that reaches the bottom row, which neither ø nor Ø has.
TEST(Glyphs, CentAndYenHaveTheirStems) {
  const Glyph& cent = GLYPHS[155];
  EXPECT_NE(cent[0], 0) << picture(cent);
  EXPECT_EQ(cent[0], cent[7]) << picture(cent);
  const Glyph& yen = GLYPHS[157];
  ASSERT_NE(yen[7], 0) << picture(yen);
  EXPECT_EQ(meanColumn(yen[7]), 3.5) << picture(yen);  // centred under the arms of the Y
}
