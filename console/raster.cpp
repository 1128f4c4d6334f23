// Raster operations that are more than a bit access: scrolling and clipped lines.
#include "console/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// End points far outside the raster would overflow the products of 64-bit arithmetic.
__extension__ typedef __int128 Wide;
}  // namespace

void Raster::scrollRowsUp(int top, int bottom) {
  std::memmove(&bits_[cellIndex(top, 1)], &bits_[cellIndex(top + 1, 1)],
               static_cast<std::size_t>((bottom - top) * ROW_BYTES));
  std::memset(&bits_[cellIndex(bottom, 1)], 0, ROW_BYTES);
  std::memmove(&drawn_[cellNumber(top, 1)], &drawn_[cellNumber(top + 1, 1)],
               static_cast<std::size_t>((bottom - top) * RASTER_COLUMNS));
  std::memset(&drawn_[cellNumber(bottom, 1)], 0, RASTER_COLUMNS);
}

// The cells between the first and the last are wholly covered on this pixel row; only the
// first and last keep the pixels outside the run.
void Raster::fillLevel(int x1, int x2, int y) {
  const int first = x1 >> 3, last = x2 >> 3;
  std::uint8_t* line = &bits_[index(0, y)];
  const auto firstMask = static_cast<std::uint8_t>(0xFFu >> (x1 & 7));
  const auto lastMask = static_cast<std::uint8_t>(0xFFu << (7 - (x2 & 7)));
  if (first == last) {
    line[first * 8] |= firstMask & lastMask;
  } else {
    line[first * 8] |= firstMask;
    for (int cell = first + 1; cell < last; ++cell) line[cell * 8] = 0xFF;
    line[last * 8] |= lastMask;
  }
  std::memset(&drawn_[(y >> 3) * RASTER_COLUMNS + first], 1, static_cast<std::size_t>(last - first + 1));
}

// The pixel rows of one cell lie together: a cell the run crosses from top to bottom takes
// the pixel on all eight rows in one word, the cells at its ends a byte a row.
void Raster::fillUpright(int x, int y1, int y2) {
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
  const std::uint64_t wholeCell = mask * 0x0101010101010101u;  // the same byte on every pixel row
  const int firstRow = y1 >> 3, lastRow = y2 >> 3;
  std::uint8_t* cell = &bits_[index(x, y1)] - (y1 & 7);
  std::uint8_t* note = &drawn_[firstRow * RASTER_COLUMNS + (x >> 3)];
  for (int row = firstRow; row <= lastRow; ++row, cell += ROW_BYTES, note += RASTER_COLUMNS) {
    const int firstLine = row == firstRow ? y1 & 7 : 0, lastLine = row == lastRow ? y2 & 7 : 7;
    if (firstLine == 0 && lastLine == 7) {
      std::uint64_t word;
      std::memcpy(&word, cell, sizeof word);
      word |= wholeCell;
      std::memcpy(cell, &word, sizeof word);
    } else {
      for (int line = firstLine; line <= lastLine; ++line) cell[line] |= mask;
    }
    *note = 1;
  }
}

// Bresenham's line: one pixel per step along the longer axis (the vertical one when the
// spans are equal), the other coordinate the nearest to the true line, ties rounded away
// from the first point. Steps off the raster are skipped arithmetically, so a line with
// far-away end points costs no more than one across the screen. Level and upright lines,
// all the program draws, are the same pixels found without stepping.
void Raster::drawLine(int x1, int y1, int x2, int y2) {
  if (y1 == y2 && x1 != x2) {
    if (y1 < 0 || y1 >= SCREEN_HEIGHT) return;
    const int from = std::max(std::min(x1, x2), 0), to = std::min(std::max(x1, x2), SCREEN_WIDTH - 1);
    if (from <= to) fillLevel(from, to, y1);
    return;
  }
  if (x1 == x2) {
    if (x1 < 0 || x1 >= SCREEN_WIDTH) return;
    const int from = std::max(std::min(y1, y2), 0), to = std::min(std::max(y1, y2), SCREEN_HEIGHT - 1);
    if (from <= to) fillUpright(x1, from, to);
    return;
  }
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
  // Short lines have exact 64-bit products; only end points far away need the wide ones.
  const long long minorLength = std::llabs(minorSpan);
  const bool narrow = steps < (1LL << 30) && minorLength < (1LL << 30);
  for (long long i = firstStep; i <= lastStep; ++i) {
    const long long offset =
        narrow ? (2 * i * minorLength + steps) / (2 * steps)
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
