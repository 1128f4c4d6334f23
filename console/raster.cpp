// Raster operations that are more than a bit access: scrolling and clipped lines.
#include "console/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// End points far outside the raster would overflow the products of 64-bit arithmetic.
__extension__ typedef __int128 Wide;
}  // namespace

void Raster::scrollUp(int top, int bottom) {
  const int rows = bottom - top + 1;
  std::memmove(&bits_[index(0, top)], &bits_[index(0, top + 8)],
               static_cast<std::size_t>((rows - 8) * RASTER_ROW_BYTES));
  std::memset(&bits_[index(0, bottom - 7)], 0, 8 * RASTER_ROW_BYTES);
}

// Bresenham's line: one pixel per step along the longer axis (the vertical one when the
// spans are equal), the other coordinate the nearest to the true line, ties rounded away
// from the first point. Steps off the raster are skipped arithmetically, so a line with
// far-away end points costs no more than one across the screen.
void Raster::drawLine(int x1, int y1, int x2, int y2) {
  const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  const bool verticalMajor = std::llabs(dy) >= std::llabs(dx);
  const long long majorStart = verticalMajor ? y1 : x1, minorStart = verticalMajor ? x1 : y1;
  const long long majorSpan = verticalMajor ? dy : dx, minorSpan = verticalMajor ? dx : dy;
  const long long majorLimit = (verticalMajor ? SCREEN_HEIGHT : SCREEN_WIDTH) - 1;
  const long long minorLimit = (verticalMajor ? SCREEN_WIDTH : SCREEN_HEIGHT) - 1;
  const long long steps = std::llabs(majorSpan);
  const long long majorStep = majorSpan < 0 ? -1 : 1, minorStep = minorSpan < 0 ? -1 : 1;

  // Only the steps whose major coordinate lies on the raster can set a pixel.
  long long firstStep = majorStep > 0 ? -majorStart : majorStart - majorLimit;
  long long lastStep = majorStep > 0 ? majorLimit - majorStart : majorStart;
  firstStep = std::max(firstStep, 0LL);
  lastStep = std::min(lastStep, steps);
  // The menu's and the report's lines are level or upright (no division at all) or short
  // (64-bit products are exact); only end points far away need the wide products.
  const long long minorLength = std::llabs(minorSpan);
  const bool narrow = steps < (1LL << 30) && minorLength < (1LL << 30);
  for (long long i = firstStep; i <= lastStep; ++i) {
    long long offset = 0;
    if (minorLength != 0)
      offset = narrow ? (2 * i * minorLength + steps) / (2 * steps)
                      : static_cast<long long>((Wide{2} * i * minorLength + steps) / (Wide{2} * steps));
    const long long major = majorStart + majorStep * i;
    const long long minor = minorStart + minorStep * offset;
    if (minor < 0 || minor > minorLimit) continue;
    if (verticalMajor)
      setPixel(static_cast<int>(minor), static_cast<int>(major));
    else
      setPixel(static_cast<int>(major), static_cast<int>(minor));
  }
}
