// How cells, rows and pixel regions of the screen read as text.
#include "console/screen_text.h"

#include "console/cp437.h"
#include "console/glyphs.h"

namespace {

enum Join : unsigned { Left = 1, Right = 2, Up = 4, Down = 8 };

// Box-drawing characters by join mask (left, right, up, down).
constexpr char32_t BOX_BY_JOINS[16] = {
    U' ', U'─', U'─', U'─',  // none, L, R, LR
    U'│', U'┘', U'└', U'┴',  // U, LU, RU, LRU
    U'│', U'┐', U'┌', U'┬',  // D, LD, RD, LRD
    U'│', U'┤', U'├', U'┼',  // UD, LUD, RUD, LRUD
};

// Block characters by the quarters of the cell that hold pixels (TL, TR, BL, BR bits).
constexpr char32_t BLOCK_BY_QUARTERS[16] = {
    U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛', U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█',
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

// A cell whose pixels are not its code's glyph: drawn by its joins, else by its quarters.
// Kept out of line, so that the glyph test every cell makes stays small.
[[gnu::noinline]] char32_t drawnCharacter(const Raster& r, int row, int column) {
  const unsigned quarterMask = quarters(r, row, column);
  if (quarterMask == 0) return U' ';
  const unsigned joinMask = joins(r, row, column);
  return joinMask != 0 ? BOX_BY_JOINS[joinMask] : BLOCK_BY_QUARTERS[quarterMask];
}

// True for a row that holds only the blank code and no set pixel, which every screen has
// many of; it costs one pass over the row's bytes instead of a look at each cell.
bool isEmptyRow(const Screen& screen, int row) {
  const Raster& r = screen.raster();
  unsigned any = 0;
  for (int column = 1; column <= TEXT_COLUMNS; ++column) any |= screen.cell(row, column) ^ BLANK;
  for (int l = 0; l < 8; ++l)
    for (int column = 1; column <= TEXT_COLUMNS; ++column) any |= line(r, row, column, l);
  return any == 0;
}

// Appends one row without its trailing blanks. Every snapshot of the stream host passes
// here for all 2,000 cells, so the common ASCII character skips the general encoder.
void appendRow(std::string& out, const Screen& screen, int row) {
  if (isEmptyRow(screen, row)) return;
  const std::size_t start = out.size();
  std::size_t kept = start;
  for (int column = 1; column <= TEXT_COLUMNS; ++column) {
    const char32_t c = shownCharacter(screen, row, column);
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      appendUtf8(out, c);
    if (c != U' ') kept = out.size();
  }
  out.resize(kept);
}

}  // namespace

char32_t shownCharacter(const Screen& screen, int row, int column) {
  const Raster& r = screen.raster();
  const std::uint8_t code = screen.cell(row, column);
  const Glyph& glyph = GLYPHS[code];
  bool isGlyph = true;
  for (int l = 0; l < 8 && isGlyph; ++l) isGlyph = line(r, row, column, l) == glyph[l];
  if (isGlyph) return CP437_TO_UNICODE[code];
  return drawnCharacter(r, row, column);
}

std::array<std::string, TEXT_ROWS> screenTextRows(const Screen& screen) {
  std::array<std::string, TEXT_ROWS> rows;
  for (int row = 1; row <= TEXT_ROWS; ++row) appendRow(rows[row - 1], screen, row);
  return rows;
}

std::string screenText(const Screen& screen) {
  std::string text;
  text.reserve(TEXT_ROWS * (TEXT_COLUMNS + 1) * 2);
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    appendRow(text, screen, row);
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
