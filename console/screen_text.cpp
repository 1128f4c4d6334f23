// How cells, rows and pixel regions of the screen read as text.
#include "console/screen_text.h"

#include <algorithm>
#include <cstring>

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
// clang-format off
constexpr char32_t BLOCK_BY_QUARTERS[16] = {
    U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
    U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█',
};
// clang-format on

// Every byte of a cell word at once: its leftmost and its rightmost pixel. A cell word
// holds one pixel row per byte, so these masks mean the same in either byte order.
constexpr std::uint64_t LEFT_PIXELS = 0x8080808080808080u, RIGHT_PIXELS = 0x0101010101010101u;

// A cell joins its neighbour on a side where, on some pixel row (left and right) or across
// the shared edge (up and down), a set pixel on its edge meets one on the neighbour's.
unsigned joins(const Raster::Neighbourhood& n) {
  std::uint8_t top, bottom;
  std::memcpy(&top, &n.here, 1);
  std::memcpy(&bottom, reinterpret_cast<const char*>(&n.here) + 7, 1);
  return ((((n.here & LEFT_PIXELS) >> 7) & n.left & RIGHT_PIXELS) ? Left : 0u) |
         ((((n.here & RIGHT_PIXELS) << 7) & n.right & LEFT_PIXELS) ? Right : 0u) |
         ((top & n.above) ? Up : 0u) | ((bottom & n.below) ? Down : 0u);
}

// The quarters of a cell word that hold a set pixel: its upper four pixel rows are the
// first four bytes of a Glyph, its left half the high nibble of each byte.
unsigned quarters(std::uint64_t word) {
  std::uint32_t upper, lower;
  std::memcpy(&upper, &word, sizeof upper);
  std::memcpy(&lower, reinterpret_cast<const char*>(&word) + sizeof upper, sizeof lower);
  return (upper & 0xF0F0F0F0u ? 1u : 0u) | (upper & 0x0F0F0F0Fu ? 2u : 0u) | (lower & 0xF0F0F0F0u ? 4u : 0u) |
         (lower & 0x0F0F0F0Fu ? 8u : 0u);
}

// A cell whose pixels are not its code's glyph: drawn by its joins, else by its quarters.
// Kept out of line, so that the loops over the cells stay small.
[[gnu::noinline]] char32_t drawnCharacter(const Raster::Neighbourhood& n) {
  const unsigned quarterMask = quarters(n.here);
  if (quarterMask == 0) return U' ';
  const unsigned joinMask = joins(n);
  return joinMask != 0 ? BOX_BY_JOINS[joinMask] : BLOCK_BY_QUARTERS[quarterMask];
}

// The runs of a row up to the one holding the last column the screen has used; the cells
// after them show blanks.
int usedRunsEnd(const Screen& screen, int row) {
  return (screen.lastUsedColumn(row) + ROW_RUN - 1) / ROW_RUN * ROW_RUN;
}

// The last column of a row that holds anything, a code other than the blank or a set
// pixel, or 0 for a row of blank cells; the cells after it show blanks.
int lastUsedColumn(const Screen& screen, int row) {
  for (int run = usedRunsEnd(screen, row) - ROW_RUN + 1; run >= 1; run -= ROW_RUN) {
    if (screen.cellsBlank(row, run, ROW_RUN)) continue;
    for (int column = run + ROW_RUN - 1;; --column)
      if (!screen.cellsBlank(row, column, 1)) return column;
  }
  return 0;
}

// A row as UTF-8 into a buffer of its greatest length.
struct Utf8Row {
  char* end;
  void blanks(int count) { end = std::fill_n(end, count, ' '); }
  void ascii(std::string_view codes) { end = std::copy(codes.begin(), codes.end(), end); }
  void character(char32_t c) { end = putUtf8(end, c); }
};

// Writes the characters of codes that nothing was drawn on, eight at a time where they are
// all printable ASCII.
char* putCodes(char* end, std::string_view codes) {
  for (std::size_t run = 0; run < codes.size(); run += ROW_RUN) {
    const std::string_view eight = codes.substr(run, ROW_RUN);
    if (eight.size() == ROW_RUN && shown_row::printableAscii(eight)) {
      end = std::copy(eight.begin(), eight.end(), end);
    } else {
      for (const char code : eight) end = putUtf8(end, CP437_TO_UNICODE[static_cast<std::uint8_t>(code)]);
    }
  }
  return end;
}

// A row that nothing was drawn on shows each cell's own character: its pixels are its
// glyphs, so its codes alone give the text and no pixel is looked at. Where the codes up to
// the last that is not a blank are all printable ASCII, as most rows' are, they are the text.
void appendUndrawnRow(std::string& out, const Screen& screen, int row) {
  std::string_view codes = screen.codes(row, 1, screen.lastUsedColumn(row));
  while (!codes.empty() && codes.back() == ' ') codes.remove_suffix(1);
  std::size_t run = 0;
  while (run + ROW_RUN <= codes.size() && shown_row::printableAscii(codes.substr(run, ROW_RUN)))
    run += ROW_RUN;
  const auto printable = [](char code) { return code >= ' ' && code <= '~'; };
  if (std::all_of(codes.begin() + static_cast<std::ptrdiff_t>(run), codes.end(), printable)) {
    out.append(codes);
    return;
  }
  char buffer[TEXT_COLUMNS * 4];
  char* end = putCodes(buffer, codes);
  while (end != buffer && end[-1] == ' ') --end;
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

// Every snapshot of the stream host passes here for the rows it does not already have.
void appendRowText(std::string& out, const Screen& screen, int row) {
  if (screen.lastUsedColumn(row) == 0) return;
  if (!screen.raster().drawnOn(row, 1, TEXT_COLUMNS)) return appendUndrawnRow(out, screen, row);
  const int last = lastUsedColumn(screen, row);
  if (last == 0) return;
  char buffer[TEXT_COLUMNS * 4];
  Utf8Row text{buffer};
  readShownRow(screen, row, last, text);
  // Every blank cell gave one blank byte and no other character has one in its UTF-8.
  while (text.end != buffer && text.end[-1] == ' ') --text.end;
  out.append(buffer, static_cast<std::size_t>(text.end - buffer));
}

void shown_row::drawnRun(const Screen& screen, int row, int run, char32_t (&characters)[ROW_RUN]) {
  const Raster& r = screen.raster();
  std::uint64_t words[ROW_RUN + 2];
  words[0] = run > 1 ? r.cellWord(row, run - 1) : 0;
  for (int i = 0; i < ROW_RUN; ++i) words[i + 1] = r.cellWord(row, run + i);
  words[ROW_RUN + 1] = run + ROW_RUN <= TEXT_COLUMNS ? r.cellWord(row, run + ROW_RUN) : 0;
  for (int i = 0; i < ROW_RUN; ++i) {
    const int column = run + i;
    const std::uint8_t code = screen.cell(row, column);
    characters[i] = CP437_TO_UNICODE[code];
    if (r.drawnOn(row, column, 1) && words[i + 1] != glyphWord(GLYPHS[code]))
      characters[i] = drawnCharacter({words[i + 1], words[i], words[i + 2],
                                      row > 1 ? r.cellLine(row - 1, column, 7) : std::uint8_t{0},
                                      row < TEXT_ROWS ? r.cellLine(row + 1, column, 0) : std::uint8_t{0}});
  }
}

char32_t shownCharacter(const Screen& screen, int row, int column) {
  const Raster& r = screen.raster();
  const std::uint8_t code = screen.cell(row, column);
  if (r.cellWord(row, column) == glyphWord(GLYPHS[code])) return CP437_TO_UNICODE[code];
  return drawnCharacter(r.neighbourhood(row, column));
}

std::array<std::string, TEXT_ROWS> screenTextRows(const Screen& screen) {
  std::array<std::string, TEXT_ROWS> rows;
  for (int row = 1; row <= TEXT_ROWS; ++row) appendRowText(rows[row - 1], screen, row);
  return rows;
}

void appendScreenText(std::string& out, const Screen& screen) {
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    appendRowText(out, screen, row);
    out += '\n';
  }
}

std::string screenText(const Screen& screen) {
  std::string text;
  text.reserve(TEXT_ROWS * (TEXT_COLUMNS + 1) * 2);
  appendScreenText(text, screen);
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
