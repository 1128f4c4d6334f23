// Drawing Screens on a terminal: the window of rows it shows, the changed cells, the notice.
#include "platform/terminal/term_output.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/screen_text.h"
#include "platform/common/text_picture.h"

namespace {

// Erases the whole terminal in the colours last set.
constexpr std::string_view ERASE_ALL = "\x1b[2J";

// A cell that shows something: a character other than a blank, or the edit mark.
template <typename Cell>
bool showsSomething(const Cell& cell) {
  return cell.character != U' ' || (cell.style & (CellStyle::Reverse | CellStyle::Underline)) != 0;
}

}  // namespace

void TermOutput::resize(int rows, int columns) {
  if (rows <= 0 || columns <= 0) {
    rows = TEXT_ROWS;
    columns = TEXT_COLUMNS;
  }
  rows_ = rows;
  columns_ = columns;
  height_ = std::min(rows_, TEXT_ROWS);
  top_ = rows_ > TEXT_ROWS ? (rows_ - TEXT_ROWS) / 2 + 1 : 1;
  left_ = columns_ > TEXT_COLUMNS ? (columns_ - TEXT_COLUMNS) / 2 + 1 : 1;
  cursor_.setColumns(columns_);
  invalidate();
}

void TermOutput::invalidate() {
  valid_ = false;
  noticeShown_ = false;
  cursor_.forget();
}

// Graphics mode draws in white, text mode in light grey; the edit mark is reverse video
// (overwrite) or underline (insert) on the character of its cell.
void TermOutput::computeWanted(const Screen& screen) {
  struct WantedRow {
    Shown* cell;
    std::uint8_t style;
    void blanks(int count) { cell = std::fill_n(cell, count, Shown{U' ', style}); }
    void ascii(std::string_view codes) {
      for (const char c : codes) *cell++ = {static_cast<char32_t>(c), style};
    }
    void character(char32_t c) { *cell++ = {isShowable(c) ? c : UNSHOWABLE, style}; }
  };
  const std::uint8_t base =
      screen.mode() == ScreenMode::GraphicsMode ? CellStyle::White : CellStyle::LightGrey;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    WantedRow cells{&wanted_[static_cast<std::size_t>(row - 1) * TEXT_COLUMNS], base};
    readShownRow(screen, row, TEXT_COLUMNS, cells);
  }
  const Cursor cursor = screen.cursor();
  if (screen.mark() != EditMark::None)
    wanted_[(cursor.row - 1) * TEXT_COLUMNS + (cursor.column - 1)].style |=
        screen.mark() == EditMark::Overwrite ? CellStyle::Reverse : CellStyle::Underline;
}

// The window of rows as every cell host shows it, from the lowest row with anything on it.
int TermOutput::windowTop(int cursorRow) const {
  if (height_ >= TEXT_ROWS) return 1;
  int lowest = TEXT_ROWS;
  while (lowest > 0 && !std::any_of(&wanted_[(lowest - 1) * TEXT_COLUMNS], &wanted_[lowest * TEXT_COLUMNS],
                                    showsSomething<Shown>))
    --lowest;
  return ::firstShownRow(height_, cursorRow, lowest);
}

void TermOutput::frame(const Screen& screen, std::string& out) {
  if (tooSmall()) {
    if (!noticeShown_) drawNotice(out);
    return;
  }
  computeWanted(screen);
  first_ = windowTop(screen.cursor().row);
  if (!valid_)
    drawEverything(out);
  else
    drawChanges(out);
  noteLowestShownRow();
  placeCursor(screen.cursor(), out);
}

// Screen readers and braille displays follow the terminal's cursor, hidden as it is: it
// stands on the console's cursor cell (a pending wrap on the row's last cell), or on the
// nearest row the window shows when the cursor's row is below it.
void TermOutput::placeCursor(Cursor cursor, std::string& out) {
  cursor_.moveTo(terminalRow(cursor.row), left_ + std::min(cursor.column, TEXT_COLUMNS) - 1, out);
}

// The margins by one erase in the picture's colours, then every cell of the picture.
void TermOutput::drawEverything(std::string& out) {
  cursor_.forget();
  cursor_.setStyle(wanted_[0].style & CellStyle::White, out);
  if (rows_ > height_ || columns_ > TEXT_COLUMNS) out += ERASE_ALL;
  for (int windowRow = 0; windowRow < height_; ++windowRow) {
    cursor_.moveTo(top_ + windowRow, left_, out);
    const Shown* cells = &wanted_[(first_ + windowRow - 1) * TEXT_COLUMNS];
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      cursor_.setStyle(cells[column].style, out);
      cursor_.put(cells[column].character, out);
    }
    std::copy(cells, cells + TEXT_COLUMNS, &shown_[windowRow * TEXT_COLUMNS]);
  }
  valid_ = true;
  noticeShown_ = false;
}

// Row by row, the cells that differ from what the terminal shows.
void TermOutput::drawChanges(std::string& out) {
  for (int windowRow = 0; windowRow < height_; ++windowRow) {
    const Shown* cells = &wanted_[(first_ + windowRow - 1) * TEXT_COLUMNS];
    Shown* shown = &shown_[windowRow * TEXT_COLUMNS];
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      if (cells[column] == shown[column]) continue;
      moveToCell(windowRow, column, out);
      cursor_.setStyle(cells[column].style, out);
      cursor_.put(cells[column].character, out);
      shown[column] = cells[column];
    }
  }
}

// A short gap of unchanged cells in the current style is written again where that takes
// fewer bytes than moving over it.
void TermOutput::moveToCell(int windowRow, int column, std::string& out) {
  const int row = top_ + windowRow, terminalColumn = left_ + column;
  const int cost = cursor_.moveCost(row, terminalColumn);
  if (cost == 0) return;
  const int from = cursor_.column() - left_;
  if (cursor_.known() && cursor_.row() == row && from >= 0 && from < column) {
    const Shown* shown = &shown_[windowRow * TEXT_COLUMNS];
    int bytes = 0;
    for (int c = from; c < column && bytes < cost; ++c)
      bytes = shown[c].style == cursor_.style() ? bytes + utf8Length(shown[c].character) : cost;
    if (bytes < cost) {
      for (int c = from; c < column; ++c) cursor_.put(shown[c].character, out);
      return;
    }
  }
  cursor_.moveTo(row, terminalColumn, out);
}

// The whole terminal erased with the background set, the notice's lines in its middle.
void TermOutput::drawNotice(std::string& out) {
  cursor_.forget();
  cursor_.setStyle(CellStyle::LightGrey, out);
  out += ERASE_ALL;
  const std::vector<std::string> lines = sizeNoticeLines(rows_, columns_);
  const int count = std::min(static_cast<int>(lines.size()), rows_);
  const int firstRow = (rows_ - count) / 2 + 1;
  for (int k = 0; k < count; ++k) {
    const std::string& line = lines[static_cast<std::size_t>(k)];
    cursor_.moveTo(firstRow + k, (columns_ - static_cast<int>(line.size())) / 2 + 1, out);
    for (char c : line) cursor_.put(static_cast<unsigned char>(c), out);
  }
  noticeShown_ = true;
  valid_ = false;
  lowestShownRow_ = firstRow + count - 1;
}

// Where the picture ends on the terminal, for the prompt that follows a picture left there.
void TermOutput::noteLowestShownRow() {
  lowestShownRow_ = 0;
  for (int windowRow = height_ - 1; windowRow >= 0 && lowestShownRow_ == 0; --windowRow) {
    const Shown* shown = &shown_[windowRow * TEXT_COLUMNS];
    if (std::any_of(shown, shown + TEXT_COLUMNS, showsSomething<Shown>)) lowestShownRow_ = top_ + windowRow;
  }
}
