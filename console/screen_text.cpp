// How cells, rows and pixel regions of the screen read as text.
#include "console/screen_text.h"

#include "console/cp437.h"
#include "console/glyphs.h"

namespace {

enum Join : unsigned { Left = 1, Right = 2, Up = 4, Down = 8 };

// Box-drawing characters by join mask (left, right, up, down).
constexpr char32_t BOX_BY_JOINS[16] = {
    U' ',      U'─', U'─', U'─',  // none, L, R, LR
    U'│',      U'┘', U'└', U'┴',  // U, LU, RU, LRU
    U'│',      U'┐', U'┌', U'┬',  // D, LD, RD, LRD
    U'│',      U'┤', U'├', U'┼',  // UD, LUD, RUD, LRUD
};

// Block characters by the quarters of the cell that hold pixels (TL, TR, BL, BR bits).
constexpr char32_t BLOCK_BY_QUARTERS[16] = {
    U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
    U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█',
};

std::uint8_t line(const Raster& r, int row, int column, int l) { return r.cellLine(row, column, l); }

unsigned joins(const Raster& r, int row, int column) {
  unsigned mask = 0;
  if (column > 1)
    for (int l = 0; l < 8; ++l)
      if ((line(r, row, column, l) & 0x80) && (line(r, row, column - 1, l) & 0x01)) mask |= Left;
  if (column < TEXT_COLUMNS)
    for (int l = 0; l < 8; ++l)
      if ((line(r, row, column, l) & 0x01) && (line(r, row, column + 1, l) & 0x80)) mask |= Right;
  if (row > 1 && (line(r, row, column, 0) & line(r, row - 1, column, 7))) mask |= Up;
  if (row < TEXT_ROWS && (line(r, row, column, 7) & line(r, row + 1, column, 0))) mask |= Down;
  return mask;
}

unsigned quarters(const Raster& r, int row, int column) {
  unsigned mask = 0;
  for (int l = 0; l < 8; ++l) {
    const std::uint8_t bits = line(r, row, column, l);
    const unsigned lower = l >= 4 ? 2 : 0;
    if (bits & 0xF0) mask |= 1u << lower;
    if (bits & 0x0F) mask |= 2u << lower;
  }
  return mask;
}

}  // namespace

char32_t shownCharacter(const Screen& screen, int row, int column) {
  const Raster& r = screen.raster();
  const std::uint8_t code = screen.cell(row, column);
  const Glyph& glyph = GLYPHS[code];
  bool isGlyph = true;
  for (int l = 0; l < 8 && isGlyph; ++l) isGlyph = line(r, row, column, l) == glyph[l];
  if (isGlyph) return CP437_TO_UNICODE[code];
  const unsigned quarterMask = quarters(r, row, column);
  if (quarterMask == 0) return U' ';
  const unsigned joinMask = joins(r, row, column);
  return joinMask != 0 ? BOX_BY_JOINS[joinMask] : BLOCK_BY_QUARTERS[quarterMask];
}

std::array<std::string, TEXT_ROWS> screenTextRows(const Screen& screen) {
  std::array<std::string, TEXT_ROWS> rows;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    std::string& text = rows[row - 1];
    for (int column = 1; column <= TEXT_COLUMNS; ++column) appendUtf8(text, shownCharacter(screen, row, column));
    text.erase(text.find_last_not_of(' ') + 1);
  }
  return rows;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (const auto& row : screenTextRows(screen)) {
    text += row;
    text += '\n';
  }
  return text;
}

std::string pixelPicture(const Raster& raster, int x, int y, int width, int height) {
  std::string picture;
  for (int py = y; py < y + height; ++py) {
    for (int px = x; px < x + width; ++px) picture += raster.pixel(px, py) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}
