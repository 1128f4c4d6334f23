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
  const auto& glyph = GLYPHS[code];
  for (int line = 0; line < 8; ++line) raster_.setCellLine(cursor_.row, cursor_.column, line, glyph[line]);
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
  raster_.scrollUp(0, WINDOW_BOTTOM * 8 - 1);
  std::memmove(&cells_[cellIndex(1, 1)], &cells_[cellIndex(2, 1)], (WINDOW_BOTTOM - 1) * TEXT_COLUMNS);
  std::fill_n(&cells_[cellIndex(WINDOW_BOTTOM, 1)], TEXT_COLUMNS, BLANK);
}

// A text that does not fit on the rest of the row starts on the next one, unless the
// cursor is already at column 1; a longer text then simply wraps.
void Screen::writeText(std::string_view text) {
  const int columnsLeft = WRAP_PENDING_COLUMN - cursor_.column;
  if (static_cast<int>(text.size()) > columnsLeft && cursor_.column != 1) newLine();
  for (char c : text) writeChar(static_cast<std::uint8_t>(c));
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
