// The factor rule of the picture, shared by the hosts that scale it into pixels.
#include "platform/picture/picture_fit.h"

#include "console/raster.h"

namespace {

// Odd leftovers go to the right and bottom band.
PictureRect centred(int drawableWidth, int drawableHeight, int width, int height) {
  return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

}  // namespace

std::optional<PictureFactors> wholeFactors(int width, int height, AspectTenths aspect) {
  std::optional<PictureFactors> best;
  for (int fx = 1; fx * SCREEN_WIDTH <= width; ++fx) {
    for (int fy = (aspect.least * fx + 9) / 10; fy * 10 <= aspect.most * fx && fy * SCREEN_HEIGHT <= height;
         ++fy) {
      if (!best || fx * fy > best->across * best->down) best = PictureFactors{fx, fy};
    }
  }
  return best;
}

PictureRect pictureRect(int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return {};
  if (const auto factors = wholeFactors(drawableWidth, drawableHeight)) {
    return centred(drawableWidth, drawableHeight, factors->across * SCREEN_WIDTH,
                   factors->down * SCREEN_HEIGHT);
  }
  int width = drawableWidth, height = drawableWidth * 3 / 4;
  if (height > drawableHeight) {
    height = drawableHeight;
    width = drawableHeight * 4 / 3;
  }
  return centred(drawableWidth, drawableHeight, width, height);
}
