// The rules of the emulated screen: modes, clearing, the cursor, characters, line ends, lines.
#include "console/screen.h"

#include <algorithm>
#include <cstring>

#include "console/glyphs.h"

Screen::Screen() { cells_.fill(BLANK); }

Screen::Screen(const Screen& other)
    : mode_(other.mode_),
      raster_(other.raster_),
      cells_(other.cells_),
      cursor_(other.cursor_),
      mark_(other.mark_),
      used_(other.used_),
      sameness_(other.sameness()),
      changedRows_(other.changedRows_) {}

void Screen::setMode(ScreenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  clearScreen();
}

void Screen::clearScreen() {
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    Span& span = used_[static_cast<std::size_t>(row - 1)];
    if (span.count() == 0) continue;
    changedRows_ |= rowBit(row);
    raster_.clearCells(row, span.begin + 1, span.count());
    std::memcpy(&cells_[cellIndex(row, 1)], BLANK_ROW.data(), TEXT_COLUMNS);
    span = {};
  }
  cursor_ = {};
}

// Outside the spans of both screens each holds blanks on clear pixels already, and outside
// the rows either changed since their shared copy both hold that copy's rows.
Screen& Screen::operator=(const Screen& other) {
  if (this == &other) return *this;
  const std::uint32_t rows = rowsToLookAt(other);
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    if ((rows & rowBit(row)) == 0) continue;
    const Span span = usedWith(other, row);
    if (span.count() == 0) continue;
    raster_.copyCells(other.raster_, row, span.begin + 1, span.count());
    std::memcpy(&cells_[cellIndex(row, 1)], &other.cells_[cellIndex(row, 1)], TEXT_COLUMNS);
  }
  used_ = other.used_;
  mode_ = other.mode_;
  cursor_ = other.cursor_;
  mark_ = other.mark_;
  sameness_ = other.sameness();
  changedRows_ = other.changedRows_;
  return *this;
}

bool Screen::operator==(const Screen& other) const {
  if (mode_ != other.mode_ || cursor_ != other.cursor_ || mark_ != other.mark_) return false;
  const std::uint32_t rows = rowsToLookAt(other);
  for (int row = 1; row <= TEXT_ROWS; ++row)
    if ((rows & rowBit(row)) != 0 && !sameRow(other, row)) return false;
  return true;
}

std::uint32_t Screen::rowsToLookAt(const Screen& other) const {
  if (sameness_ && sameness_ == other.sameness_) return changedRows_ | other.changedRows_;
  return ALL_ROWS;
}

bool Screen::sameRow(const Screen& other, int row) const {
  const Span span = usedWith(other, row);
  if (span.count() == 0) return true;
  return std::memcmp(&cells_[cellIndex(row, 1)], &other.cells_[cellIndex(row, 1)], TEXT_COLUMNS) == 0 &&
         raster_.sameCells(other.raster_, row, span.begin + 1, span.count());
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
  use(cursor_.row, cursor_.column, 1);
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
  std::copy(used_.begin() + 1, used_.begin() + WINDOW_BOTTOM, used_.begin());
  used_[WINDOW_BOTTOM - 1] = {};
  changedRows_ |= rowBit(WINDOW_BOTTOM + 1) - 1;  // rows 1 to 24
}

// A text that does not fit on the rest of the row starts on the next one, unless the
// cursor is already at column 1; a longer text then simply wraps.
void Screen::writeText(std::string_view text) {
  const int columnsLeft = WRAP_PENDING_COLUMN - cursor_.column;
  if (static_cast<int>(text.size()) > columnsLeft && cursor_.column != 1) newLine();
  writeChars(text);
}

// Each piece that fits on the row is written as writeChar would write it, without its wrap
// test per character.
void Screen::writeChars(std::string_view text) {
  while (!text.empty()) {
    if (cursor_.column == WRAP_PENDING_COLUMN) newLine();
    const std::size_t fits = std::min<std::size_t>(text.size(), WRAP_PENDING_COLUMN - cursor_.column);
    raster_.setCells(cursor_.row, cursor_.column, text.substr(0, fits),
                     &cells_[cellIndex(cursor_.row, cursor_.column)]);
    use(cursor_.row, cursor_.column, static_cast<int>(fits));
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
  // Every pixel the line sets lies in its end points' box, clipped to the raster.
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), SCREEN_WIDTH - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), SCREEN_HEIGHT - 1);
  if (left > right || top > bottom) return true;
  for (int row = top / 8 + 1; row <= bottom / 8 + 1; ++row) use(row, left / 8 + 1, right / 8 - left / 8 + 1);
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
