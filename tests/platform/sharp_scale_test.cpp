// Sharp bilinear scaling: nearest pixel at whole factors, every stroke of the same weight at
// other sizes where nearest-pixel scaling gives some one pixel more, crisp inside pixels.
#include "platform/picture/sharp_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// How many destination pixels' worth each source pixel contributes across the line: the
// weight of a one-pixel stroke there.
std::vector<double> weights(int source, const std::vector<SampleTap>& taps) {
  std::vector<double> weight(static_cast<std::size_t>(source));
  for (const SampleTap& tap : taps) {
    weight[static_cast<std::size_t>(tap.first)] += (256 - tap.weight) / 256.0;
    weight[static_cast<std::size_t>(tap.second)] += tap.weight / 256.0;
  }
  return weight;
}

TEST(SharpScale, WholeFactorsAreNearestPixelExactly) {
  for (int source : {640, 200}) {
    for (int factor = 1; factor <= 6; ++factor) {
      const auto taps = sharpTaps(source, source * factor);
      ASSERT_EQ(taps.size(), static_cast<std::size_t>(source * factor));
      for (int x = 0; x < source * factor; ++x) {
        EXPECT_EQ(taps[x].first, x / factor) << source << "x" << factor << " at " << x;
        EXPECT_EQ(taps[x].weight, 0) << source << "x" << factor << " at " << x;
      }
    }
  }
}

TEST(SharpScale, EveryStrokeWeighsAlikeWhereNearestPixelDoesNot) {
  struct Case {
    int source, destination;
  };
  // the default window on a 1024x768 screen (921x691), and other sizes of a resized window
  const Case cases[] = {{640, 921},  {200, 691},  {640, 800},  {640, 1000}, {200, 750},
                        {640, 1366}, {200, 1023}, {640, 3000}, {200, 333}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.destination));
    const double scale = static_cast<double>(c.destination) / c.source;
    // the first and last pixel also take what lies beyond the edge, so they are left out
    const auto weight = weights(c.source, sharpTaps(c.source, c.destination));
    const auto [lightest, heaviest] = std::minmax_element(weight.begin() + 1, weight.end() - 1);
    const double spread = (*heaviest - *lightest) / scale;
    // nearest pixel: each source pixel is a whole number of destination pixels
    std::vector<double> nearest(static_cast<std::size_t>(c.source));
    for (int x = 0; x < c.destination; ++x)
      ++nearest[static_cast<std::size_t>((2 * x + 1) * c.source / (2 * c.destination))];
    const auto [fewest, most] = std::minmax_element(nearest.begin() + 1, nearest.end() - 1);
    const double nearestSpread = (*most - *fewest) / scale;
    EXPECT_LT(spread, 0.25);
    EXPECT_LT(spread, nearestSpread / 2) << "nearest pixel spreads " << nearestSpread;
  }
}

TEST(SharpScale, PixelsStayCrispInsideAndOnlyNeighboursBlend) {
  for (const auto& [source, destination] : {std::pair{200, 691}, {640, 1366}, {200, 1023}, {640, 921}}) {
    SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(destination));
    const int factor = std::max(1, destination / source);
    int single = 0;
    for (const SampleTap& tap : sharpTaps(source, destination)) {
      EXPECT_TRUE(tap.second == tap.first || tap.second == tap.first + 1);
      single += tap.weight == 0;
    }
    // of each repeated pixel's destination pixels, only the one at each edge blends
    if (factor >= 2) {
      EXPECT_GE(single, destination * (factor - 1) / factor - source);
    }
  }
}

TEST(SharpScale, BlendsBlackAndTheLitGreyByShare) {
  const auto columns = sharpTaps(SCREEN_WIDTH, 921), rows = sharpTaps(SCREEN_HEIGHT, 691);
  Raster raster;
  std::vector<std::uint32_t> pixels;
  sharpScale(raster, 0xFFAAAAAAu, columns, rows, pixels);
  ASSERT_EQ(pixels.size(), 921u * 691u);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0xFF000000u; }));
  raster.setPixel(100, 50);
  sharpScale(raster, 0xFFAAAAAAu, columns, rows, pixels);
  double total = 0;
  for (std::uint32_t p : pixels) {
    const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    EXPECT_TRUE(r == g && g == b && r <= 0xAA && p >> 24 == 0xFF) << std::hex << p;
    total += r / static_cast<double>(0xAA);
  }
  // one pixel's light is spread over about its scaled area
  EXPECT_NEAR(total, 921.0 / 640 * 691.0 / 200, 0.25 * 921.0 / 640 * 691.0 / 200);
}

// A picture scaled again after a change: only the rows that sample a changed raster row
// are made, and the picture is then the one scaled whole from the new raster.
TEST(SharpScale, AChangeRemakesOnlyTheRowsThatSampleIt) {
  const auto columns = sharpTaps(SCREEN_WIDTH, 933), rows = sharpTaps(SCREEN_HEIGHT, 700);
  Raster before, after;
  for (int x = 0; x < SCREEN_WIDTH; x += 3) before.setPixel(x, 50), after.setPixel(x, 50);
  for (int x = 10; x < 20; ++x) after.setPixel(x, 120);
  std::vector<std::uint32_t> pixels, whole;
  sharpScale(before, 0xFFFFFFFFu, columns, rows, pixels);
  std::vector<bool> changed(SCREEN_HEIGHT, false);
  changed[120] = true;
  const RowSpan made = sharpScaleChanged(after, 0xFFFFFFFFu, columns, rows, changed, pixels);
  sharpScale(after, 0xFFFFFFFFu, columns, rows, whole);
  EXPECT_EQ(pixels, whole);
  EXPECT_EQ(made.first,
            419);  // raster row 120 covers rows 420 to 423 (3.5 rows each), and the blends at its edges
  EXPECT_EQ(made.last, 424);
  EXPECT_EQ(
      sharpScaleChanged(after, 0xFFFFFFFFu, columns, rows, std::vector<bool>(SCREEN_HEIGHT), pixels).last, 0);
}

// At whole factors, unscaled among them, each destination pixel is its source pixel, lit
// or black, and a change remakes only the rows that repeat a changed raster row.
TEST(SharpScale, WholeFactorsGiveEachPixelItsSourcePixel) {
  Raster before, after;
  for (int x = 0; x < SCREEN_WIDTH; x += 3) before.setPixel(x, 7), after.setPixel(x, 7);
  for (int x = 0; x < SCREEN_WIDTH; ++x)
    after.setPixel(x, 8 + x % 5);  // every bit of a byte, any row of a cell
  after.setPixel(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  std::vector<bool> changed(SCREEN_HEIGHT, false);
  for (int y = 8; y < 13; ++y) changed[y] = true;
  changed[SCREEN_HEIGHT - 1] = true;
  const std::uint32_t lit = 0xFFAAAAAAu;
  for (const auto& [across, down] : {std::pair{1, 1}, {2, 5}, {3, 2}}) {
    SCOPED_TRACE(std::to_string(across) + "x" + std::to_string(down));
    const int width = SCREEN_WIDTH * across, height = SCREEN_HEIGHT * down;
    const auto columns = sharpTaps(SCREEN_WIDTH, width), rows = sharpTaps(SCREEN_HEIGHT, height);
    std::vector<std::uint32_t> pixels;
    sharpScale(before, lit, columns, rows, pixels);
    const RowSpan made = sharpScaleChanged(after, lit, columns, rows, changed, pixels);
    EXPECT_EQ(made.first, 8 * down);
    EXPECT_EQ(made.last, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(pixels[static_cast<std::size_t>(y) * width + x],
                  after.pixel(x / across, y / down) ? lit : 0xFF000000u)
            << x << "," << y;
  }
}

}  // namespace
