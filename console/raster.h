// The 640x200 one-bit raster of the graphics screen: pixels, cells, scrolling and lines.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/glyphs.h"

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 200;
inline constexpr int RASTER_COLUMNS = SCREEN_WIDTH / 8;  // text cells across
inline constexpr int RASTER_ROWS = SCREEN_HEIGHT / 8;    // text cells down

// One bit per pixel, bit 7 of a byte its leftmost pixel, so one byte is exactly one pixel
// row of one 8x8 text cell. The bytes are kept cell by cell (the 8 pixel rows of a cell
// together, top first, cells in reading order): writing a character is one 8-byte store,
// telling whether a cell still shows its glyph one 8-byte compare, and a scroll by a text
// row one move. Beside the pixels the raster notes which cells were drawn on since their
// glyph was set (or since they were cleared), so that a reader knows the others without
// looking at their pixels; the note is no part of the raster's value.
class Raster {
 public:
  bool pixel(int x, int y) const { return (bits_[index(x, y)] >> (7 - (x & 7))) & 1u; }
  void setPixel(int x, int y) {
    bits_[index(x, y)] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    drawn_[(y >> 3) * RASTER_COLUMNS + (x >> 3)] = 1;
  }

  // The byte holding pixel row `line` (0..7) of text cell (row, column), both from 1.
  std::uint8_t cellLine(int row, int column, int line) const { return bits_[cellIndex(row, column) + line]; }
  void setCellLine(int row, int column, int line, std::uint8_t value) {
    bits_[cellIndex(row, column) + line] = value;
    drawn_[cellNumber(row, column)] = 1;
  }
  // The 8 pixel rows of a cell as one word in the byte order of a Glyph in memory, so it
  // compares equal to glyphWord of the glyph the cell shows.
  std::uint64_t cellWord(int row, int column) const {
    std::uint64_t word;
    std::memcpy(&word, &bits_[cellIndex(row, column)], sizeof word);
    return word;
  }
  // A cell's pixels and the pixels that touch its four sides, all clear beyond the edge.
  struct Neighbourhood {
    std::uint64_t here, left, right;  // cell words
    std::uint8_t above, below;        // the last pixel row of the cell above, the first of the one below
  };
  Neighbourhood neighbourhood(int row, int column) const {
    return {cellWord(row, column), column > 1 ? cellWord(row, column - 1) : 0,
            column < RASTER_COLUMNS ? cellWord(row, column + 1) : 0,
            row > 1 ? cellLine(row - 1, column, 7) : std::uint8_t{0},
            row < RASTER_ROWS ? cellLine(row + 1, column, 0) : std::uint8_t{0}};
  }
  // Sets the whole cell to a glyph.
  void setCell(int row, int column, const Glyph& glyph) {
    std::memcpy(&bits_[cellIndex(row, column)], glyph.data(), glyph.size());
    drawn_[cellNumber(row, column)] = 0;
  }
  // Sets consecutive cells of a row, from `column` on, to the glyphs of these codes, and
  // copies the codes to `cells`; they must fit on the row. The texts are short, so no call
  // is made for a few bytes: the codes and notes of eight cells are stored as one word each,
  // then the eight glyphs; the cells after the last eight one by one.
  void setCells(int row, int column, std::string_view codes, std::uint8_t* cells) {
    std::uint8_t* bits = &bits_[cellIndex(row, column)];
    std::uint8_t* drawn = &drawn_[cellNumber(row, column)];
    const auto* text = reinterpret_cast<const std::uint8_t*>(codes.data());
    const std::size_t count = codes.size();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      std::memcpy(cells + i, text + i, 8);
      std::memset(drawn + i, 0, 8);
      for (std::size_t k = i; k < i + 8; ++k)
        std::memcpy(bits + k * 8, GLYPHS[text[k]].data(), sizeof(Glyph));
    }
    for (; i < count; ++i) {
      std::memcpy(bits + i * 8, GLYPHS[text[i]].data(), sizeof(Glyph));
      drawn[i] = 0;
      cells[i] = text[i];
    }
  }
  // False when the pixels of cells `column` to `column + count - 1` of text row `row` are
  // still each exactly the glyph last set there, or clear since the raster or the row was
  // cleared; true when one of them may have been drawn on since.
  // The notes are ORed rather than compared with a row of zeros, which the compiler unrolls
  // for the counts its callers pass (a cell, a run, a row) instead of calling memcmp.
  bool drawnOn(int row, int column, int count) const {
    const std::uint8_t* notes = &drawn_[cellNumber(row, column)];
    std::uint8_t any = 0;
    for (int i = 0; i < count; ++i) any |= notes[i];
    return any != 0;
  }

  // True when no pixel of cells `column` to `column + count - 1` of text row `row` is set.
  bool cellsEmpty(int row, int column, int count) const {
    std::uint64_t any = 0;
    for (int i = 0; i < count; ++i) any |= cellWord(row, column + i);
    return any == 0;
  }

  // Moves text rows [top + 1, bottom] up by one row and blanks row `bottom`.
  void scrollRowsUp(int top, int bottom);
  // A solid line between two points, both included, clipped to the raster.
  void drawLine(int x1, int y1, int x2, int y2);

  // Cells `column` to `column + count - 1` of text row `row`: cleared, compared by their
  // pixels alone (the notes are no part of the value), copied from another raster. The notes
  // of the whole row go with them: a fixed 80 bytes cost less than a count that varies.
  void clearCells(int row, int column, int count) {
    std::memset(&bits_[cellIndex(row, column)], 0, static_cast<std::size_t>(count) * 8);
    std::memset(&drawn_[cellNumber(row, 1)], 0, RASTER_COLUMNS);
  }
  bool sameCells(const Raster& other, int row, int column, int count) const {
    return std::memcmp(&bits_[cellIndex(row, column)], &other.bits_[cellIndex(row, column)],
                       static_cast<std::size_t>(count) * 8) == 0;
  }
  void copyCells(const Raster& other, int row, int column, int count) {
    std::memcpy(&bits_[cellIndex(row, column)], &other.bits_[cellIndex(row, column)],
                static_cast<std::size_t>(count) * 8);
    std::memcpy(&drawn_[cellNumber(row, 1)], &other.drawn_[cellNumber(row, 1)], RASTER_COLUMNS);
  }

  bool operator==(const Raster& other) const { return bits_ == other.bits_; }

 private:
  static constexpr int ROW_BYTES = RASTER_COLUMNS * 8;  // the bytes of one text row
  static int cellIndex(int row, int column) { return (row - 1) * ROW_BYTES + (column - 1) * 8; }
  static int index(int x, int y) { return (y >> 3) * ROW_BYTES + (x >> 3) * 8 + (y & 7); }
  static int cellNumber(int row, int column) { return (row - 1) * RASTER_COLUMNS + (column - 1); }
  // Sets pixels x1 to x2 (x1 <= x2, both on the raster) of pixel row y, a byte at a time.
  void fillLevel(int x1, int x2, int y);
  // Sets pixels y1 to y2 (y1 <= y2, both on the raster) of pixel column x.
  void fillUpright(int x, int y1, int y2);

  alignas(8) std::array<std::uint8_t, ROW_BYTES * RASTER_ROWS> bits_{};
  std::array<std::uint8_t, RASTER_COLUMNS * RASTER_ROWS> drawn_{};  // 1: drawn on since set
};

// A glyph as one word, in the byte order Raster::cellWord gives.
inline std::uint64_t glyphWord(const Glyph& glyph) {
  std::uint64_t word;
  std::memcpy(&word, glyph.data(), sizeof word);
  return word;
}
