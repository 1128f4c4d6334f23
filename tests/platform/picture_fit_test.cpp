// The factor rule of the picture: whole-number factors where they fit, else exactly 4:3,
// centred in the drawable area.
#include "platform/picture/picture_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureRect, WholeFactorsWhereTheyFitElseExactlyFourToThree) {
  struct Case {
    int width, height;
    PictureRect picture;
  };
  // clang-format off
  const Case cases[] = {
      {1280, 1000, {0, 0, 1280, 1000}},    // 2x5
      {1920, 1080, {320, 40, 1280, 1000}},  // 2x5 in a 1080p full screen
      {1920, 1400, {0, 0, 1920, 1400}},    // 3x7
      {2559, 1999, {319, 299, 1920, 1400}},  // not yet 4x10: the next smaller pair
      {2560, 2000, {0, 0, 2560, 2000}},    // 4x10
      {3200, 2400, {0, 0, 3200, 2400}},    // 5x12, exactly 2.4
      {1279, 1000, {0, 20, 1279, 959}},    // 2x5 does not fit: 4:3
      {800, 600, {0, 0, 800, 600}},
      {1000, 1000, {0, 125, 1000, 750}},   // letterboxed above and below
      {1000, 600, {100, 0, 800, 600}},     // and beside
      {1, 1, {0, 0, 1, 0}},
      {0, 0, {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const PictureRect got = pictureRect(c.width, c.height);
    EXPECT_EQ(got, c.picture) << c.width << "x" << c.height << " gave " << got.x << "," << got.y << " "
                              << got.width << "x" << got.height;
  }
}

TEST(WholeFactors, LargestPictureWithinTheRatioBounds) {
  struct Case {
    int width, height;
    std::optional<PictureFactors> factors;
  };
  // clang-format off
  const Case cases[] = {
      {1279, 5000, std::nullopt},  // narrower than two pixels across
      {5000, 999, std::nullopt},   // 2x5 is the smallest pair: 1x2 and 1x3 lie outside 2.3 to 2.5
      {1280, 1000, PictureFactors{2, 5}},
      {1920, 1399, PictureFactors{2, 5}},  // 3x7 one row short
      {1920, 1600, PictureFactors{3, 7}},  // 3x8 (2.67) is too tall a pixel
      {3200, 2400, PictureFactors{5, 12}},
      {3840, 2160, PictureFactors{4, 10}},  // 4K: 5x12 does not fit down
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(wholeFactors(c.width, c.height), c.factors) << c.width << "x" << c.height;
}

}  // namespace
