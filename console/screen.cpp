// The rules of the emulated screen: modes, clearing, the cursor, characters, line ends, lines.
#include "console/screen.h"

#include <algorithm>
#include <cstring>

#include "console/glyphs.h"

Screen::Screen() { cells_.fill(BLANK); }

void Screen::setMode(ScreenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  clearScreen();
}

void Screen::clearScreen() {
  raster_.clear();
  cells_.fill(BLANK);
  cursor_ = {};
}

bool Screen::moveCursor(int row, int column) {
  if (row < 1 || row > TEXT_ROWS || column < 1 || column > TEXT_COLUMNS) return false;
  cursor_ = {row, column};
  return true;
}

// The whole cell is rewritten with the glyph, so lines that crossed it are gone there.
void Screen::writeChar(std::uint8_t code) {
  if (cursor_.column == WRAP_PENDING_COLUMN) newLine();
  raster_.setCell(cursor_.row, cursor_.column, GLYPHS[code]);
  cells_[cellIndex(cursor_.row, cursor_.column)] = code;
  ++cursor_.column;
}

void Screen::newLine() {
  cursor_.column = 1;
  if (cursor_.row >= WINDOW_BOTTOM) {
    scrollWindow();
    cursor_.row = WINDOW_BOTTOM;
  } else {
    ++cursor_.row;
  }
}

// Rows 2 to 24 move up one row, pixels and codes alike; row 24 becomes blank, row 25 stays.
void Screen::scrollWindow() {
  raster_.scrollRowsUp(1, WINDOW_BOTTOM);
  std::memmove(&cells_[cellIndex(1, 1)], &cells_[cellIndex(2, 1)], (WINDOW_BOTTOM - 1) * TEXT_COLUMNS);
  std::fill_n(&cells_[cellIndex(WINDOW_BOTTOM, 1)], TEXT_COLUMNS, BLANK);
}

// A text that does not fit on the rest of the row starts on the next one, unless the
// cursor is already at column 1; a longer text then simply wraps. Each piece that fits
// on the row is written as writeChar would write it, without its wrap test per character.
void Screen::writeText(std::string_view text) {
  const int columnsLeft = WRAP_PENDING_COLUMN - cursor_.column;
  if (static_cast<int>(text.size()) > columnsLeft && cursor_.column != 1) newLine();
  while (!text.empty()) {
    if (cursor_.column == WRAP_PENDING_COLUMN) newLine();
    const std::size_t fits = std::min<std::size_t>(text.size(), WRAP_PENDING_COLUMN - cursor_.column);
    raster_.setCells(cursor_.row, cursor_.column, text.substr(0, fits),
                     &cells_[cellIndex(cursor_.row, cursor_.column)]);
    cursor_.column += static_cast<int>(fits);
    text.remove_prefix(fits);
  }
}

void Screen::writeLine(std::string_view text) {
  writeText(text);
  newLine();
}

bool Screen::drawLine(int x1, int y1, int x2, int y2) {
  if (mode_ != ScreenMode::GraphicsMode) return false;
  raster_.drawLine(x1, y1, x2, y2);
  return true;
}

Raster Screen::displayPixels() const {
  Raster shown = raster_;
  if (mark_ == EditMark::None || cursor_.column > TEXT_COLUMNS) return shown;
  const int firstLine = mark_ == EditMark::Overwrite ? 0 : 4;
  for (int line = firstLine; line < 8; ++line)
    shown.setCellLine(cursor_.row, cursor_.column, line,
                      static_cast<std::uint8_t>(~shown.cellLine(cursor_.row, cursor_.column, line)));
  return shown;
}
