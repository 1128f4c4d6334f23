// The 640x200 one-bit raster of the graphics screen: pixels, cell rows, scrolling and lines.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 200;
inline constexpr int RASTER_ROW_BYTES = SCREEN_WIDTH / 8;

// One bit per pixel, 80 bytes per pixel row; bit 7 of a byte is its leftmost pixel, so one
// byte is exactly one pixel row of one 8x8 text cell.
class Raster {
 public:
  bool pixel(int x, int y) const { return (bits_[index(x, y)] >> (7 - (x & 7))) & 1u; }
  void setPixel(int x, int y) { bits_[index(x, y)] |= static_cast<std::uint8_t>(0x80u >> (x & 7)); }

  // The byte holding pixel row `line` (0..7) of text cell (row, column), both from 1.
  std::uint8_t cellLine(int row, int column, int line) const { return bits_[cellIndex(row, column, line)]; }
  void setCellLine(int row, int column, int line, std::uint8_t value) {
    bits_[cellIndex(row, column, line)] = value;
  }

  void clear() { bits_.fill(0); }
  // Moves pixel rows [top + 8, bottom] up by 8 and blanks the last 8 rows of that span.
  void scrollUp(int top, int bottom);
  // A solid line between two points, both included, clipped to the raster.
  void drawLine(int x1, int y1, int x2, int y2);

  bool operator==(const Raster&) const = default;

 private:
  static int index(int x, int y) { return y * RASTER_ROW_BYTES + (x >> 3); }
  static int cellIndex(int row, int column, int line) {
    return ((row - 1) * 8 + line) * RASTER_ROW_BYTES + (column - 1);
  }
  std::array<std::uint8_t, RASTER_ROW_BYTES * SCREEN_HEIGHT> bits_{};
};
