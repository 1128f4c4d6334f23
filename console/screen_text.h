// The screen as text: the character each cell shows, the 25 UTF-8 rows, a pixel picture.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/screen.h"

// The character a text cell shows. A cell whose pixels are the glyph of the code written
// there shows that code's character. Any other cell (one that lines cross) is drawn by
// connection: it joins a neighbour where a set pixel on their shared edge continues there,
// and the joins pick a box-drawing character; a non-empty cell without joins gets the
// nearest block character. Only blank cells show a blank.
char32_t shownCharacter(const Screen& screen, int row, int column);

// The characters of one row's cells from column 1 up to at least `lastColumn`, read in runs
// of ROW_RUN cells as every reader of whole rows reads them (the text rows, the terminal's
// picture): a run of blank cells at once, a run that nothing was drawn on by its codes, and
// only the cells drawn on compared with their glyphs. `sink` takes blanks(count) for blank
// cells, ascii(codes) for printable ASCII codes that show as themselves, character(c) for
// any other cell.
inline constexpr int ROW_RUN = 8;
template <typename Sink>
void readShownRow(const Screen& screen, int row, int lastColumn, Sink& sink);

// The 25 rows as UTF-8, trailing blanks removed.
std::array<std::string, TEXT_ROWS> screenTextRows(const Screen& screen);

// One row as UTF-8, trailing blanks removed, appended to `out`.
void appendRowText(std::string& out, const Screen& screen, int row);

// The rows joined by line ends, each row followed by one.
std::string screenText(const Screen& screen);
// The same text appended to `out`, which a caller may keep to reuse its storage.
void appendScreenText(std::string& out, const Screen& screen);

// A picture of a pixel region, '#' for colour 1 and '.' for colour 0, one line per row.
std::string pixelPicture(const Raster& raster, int x, int y, int width, int height);

// What readShownRow uses; not for other callers.
namespace shown_row {
// True when the eight codes are all printable ASCII (32 to 126), which code page 437 shows
// as themselves: a byte below 32 borrows when 32 is taken from it, one above 126 reaches
// 128 when 1 is added (a borrow or carry into the next byte starts only from a byte that
// already fails, so it can only make the answer false).
inline bool printableAscii(std::string_view eight) {
  constexpr std::uint64_t ONES = 0x0101010101010101u, HIGH = 0x8080808080808080u;
  std::uint64_t codes;
  std::memcpy(&codes, eight.data(), sizeof codes);
  return (((codes - 32 * ONES) | codes | (codes + ONES)) & HIGH) == 0;
}
// The characters of a run of cells some of which were drawn on: the run's pixels and its
// neighbours' are read once.
void drawnRun(const Screen& screen, int row, int run, char32_t (&characters)[ROW_RUN]);
}  // namespace shown_row

template <typename Sink>
void readShownRow(const Screen& screen, int row, int lastColumn, Sink& sink) {
  static_assert(TEXT_COLUMNS % ROW_RUN == 0);
  for (int run = 1; run <= lastColumn; run += ROW_RUN) {
    if (screen.cellsBlank(row, run, ROW_RUN)) {
      sink.blanks(ROW_RUN);
    } else if (screen.raster().drawnOn(row, run, ROW_RUN)) {
      char32_t characters[ROW_RUN];
      shown_row::drawnRun(screen, row, run, characters);
      for (const char32_t c : characters) sink.character(c);
    } else if (const std::string_view codes = screen.codes(row, run, ROW_RUN);
               shown_row::printableAscii(codes)) {
      sink.ascii(codes);
    } else {
      for (const char code : codes) sink.character(CP437_TO_UNICODE[static_cast<std::uint8_t>(code)]);
    }
  }
}
