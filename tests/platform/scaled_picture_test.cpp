// The picture a pixel host shows: after each change the rows that show a changed raster row,
// and the same pixels as scaling the new raster whole; everything again after a new size or
// screen mode, nothing for the same raster.
#include "platform/picture/scaled_picture.h"

#include <gtest/gtest.h>

#include "platform/picture/picture_colours.h"

namespace {

// The raster scaled whole to `width` x `height` in the lit colour of `mode`.
std::vector<std::uint32_t> scaledWhole(const Raster& raster, ScreenMode mode, int width, int height) {
  std::vector<std::uint32_t> pixels;
  sharpScale(raster, litColour(mode), sharpTaps(SCREEN_WIDTH, width), sharpTaps(SCREEN_HEIGHT, height),
             pixels);
  return pixels;
}

TEST(ScaledPicture, EachUpdateMakesTheRowsOfTheChangedRasterRowsOnly) {
  Raster menu, typed, sameAgain;
  for (int x = 0; x < SCREEN_WIDTH; x += 2) menu.setPixel(x, 10);
  typed = menu;
  for (int x = 100; x < 108; ++x) typed.setPixel(x, 161);  // one glyph line of text row 21
  struct Step {
    const char* name;
    const Raster& raster;
    ScreenMode mode;
    int width, height;
    RowSpan rows;
  };
  // clang-format off
  const Step steps[] = {
      {"first picture: every row",     menu,  ScreenMode::GraphicsMode, 1000, 750, {0, 750}},
      {"the same raster: none",        menu,  ScreenMode::GraphicsMode, 1000, 750, {0, 0}},
      {"one raster row changed",       typed, ScreenMode::GraphicsMode, 1000, 750, {603, 608}},  // 3.75 rows each, blends at the edges
      {"the other mode: every row",    typed, ScreenMode::TextMode,     1000, 750, {0, 750}},
      {"back, whole factors",          menu,  ScreenMode::TextMode,     1280, 1000, {0, 1000}},
      {"a changed row at 5 rows each", typed, ScreenMode::TextMode,     1280, 1000, {805, 810}},
      {"the raster itself",            menu,  ScreenMode::TextMode,     640, 200, {0, 200}},
      {"its one changed row",          typed, ScreenMode::TextMode,     640, 200, {161, 162}},
  };
  // clang-format on
  ScaledPicture picture;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    picture.resize(step.width, step.height);
    const RowSpan rows = picture.update(step.raster, step.mode);
    EXPECT_EQ(rows.first, step.rows.first);
    EXPECT_EQ(rows.last, step.rows.last);
    ASSERT_EQ(picture.width(), step.width);
    ASSERT_EQ(picture.height(), step.height);
    EXPECT_EQ(picture.pixels(), scaledWhole(step.raster, step.mode, step.width, step.height));
  }
}

TEST(ScaledPicture, RemakeDrawsTheLastRasterAgainAtTheNewSize) {
  Raster raster;
  raster.drawLine(0, 0, 639, 199);
  ScaledPicture picture;
  picture.resize(921, 691);
  picture.update(raster, ScreenMode::GraphicsMode);
  picture.resize(1440, 1080);
  const RowSpan rows = picture.remake();
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.last, 1080);
  EXPECT_EQ(picture.pixels(), scaledWhole(raster, ScreenMode::GraphicsMode, 1440, 1080));
  EXPECT_TRUE(picture.update(raster, ScreenMode::GraphicsMode).empty());
}

}  // namespace
