// Drawing Screens on a terminal: the shown cells, the cursor and the colours it has now.
#include "platform/term_output.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/screen_text.h"

namespace {

// Only characters the code-page-437 map shows and the box-drawing and block characters
// ever reach the terminal: no control codes, no C1, nothing of double width.
bool isShowable(char32_t c) {
  if (c >= 0x2500 && c <= 0x259F) return true;
  return c >= 0x20 && c != 0x7F && cp437FromUnicode(c).has_value();
}

// Stands in for a character that may not be written; the cell still shows that it is not empty.
constexpr char32_t UNSHOWABLE = U'▒';

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

void TermOutput::resize(int rows, int columns) {
  if (rows <= 0 || columns <= 0) {
    rows = TEXT_ROWS;
    columns = TEXT_COLUMNS;
  }
  rows_ = rows;
  columns_ = columns;
  top_ = (rows_ - TEXT_ROWS) / 2 + 1;
  left_ = (columns_ - TEXT_COLUMNS) / 2 + 1;
  invalidate();
}

void TermOutput::invalidate() {
  valid_ = false;
  noticeShown_ = false;
  cursorRow_ = cursorColumn_ = 0;
  style_ = -1;
}

std::string TermOutput::smallNotice(int rows, int columns) {
  return "The terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
         "; ORBITALIS needs 80x25.";
}

// Graphics mode draws in white, text mode in light grey; the edit mark is reverse video
// (overwrite) or underline (insert) on the character of its cell.
TermOutput::Shown TermOutput::wanted(const Screen& screen, int row, int column) const {
  Shown cell;
  const char32_t c = shownCharacter(screen, row, column);
  cell.character = isShowable(c) ? c : UNSHOWABLE;
  cell.style = screen.mode() == ScreenMode::GraphicsMode ? White : LightGrey;
  const Cursor cursor = screen.cursor();
  if (screen.mark() != EditMark::None && cursor.row == row && cursor.column == column)
    cell.style |= screen.mark() == EditMark::Overwrite ? Reverse : Underline;
  return cell;
}

std::string TermOutput::frame(const Screen& screen) {
  std::string out;
  if (tooSmall()) {
    if (!noticeShown_) drawNotice(out);
    return out;
  }
  if (!valid_) {
    drawEverything(screen, out);
    return out;
  }
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
      Shown& shown = shown_[(row - 1) * TEXT_COLUMNS + (column - 1)];
      const Shown cell = wanted(screen, row, column);
      if (cell == shown) continue;
      moveTo(top_ + row - 1, left_ + column - 1, out);
      setStyle(cell.style, out);
      put(cell.character, out);
      shown = cell;
    }
  }
  return out;
}

// Every cell of the terminal is written, the margins as black blanks, so that no cell is
// left in the terminal's own colours.
void TermOutput::drawEverything(const Screen& screen, std::string& out) {
  const std::uint8_t margin = screen.mode() == ScreenMode::GraphicsMode ? White : LightGrey;
  for (int termRow = 1; termRow <= rows_; ++termRow) {
    const int row = termRow - top_ + 1;
    if (row < 1 || row > TEXT_ROWS) {
      blankRow(termRow, margin, out);
      continue;
    }
    moveTo(termRow, 1, out);
    for (int termColumn = 1; termColumn <= columns_; ++termColumn) {
      const int column = termColumn - left_ + 1;
      if (column < 1 || column > TEXT_COLUMNS) {
        setStyle(margin, out);
        put(U' ', out);
        continue;
      }
      const Shown cell = wanted(screen, row, column);
      setStyle(cell.style, out);
      put(cell.character, out);
      shown_[(row - 1) * TEXT_COLUMNS + (column - 1)] = cell;
    }
  }
  valid_ = true;
  noticeShown_ = false;
}

// The whole terminal blanked, the notice on its middle row, cut to the width.
void TermOutput::drawNotice(std::string& out) {
  for (int row = 1; row <= rows_; ++row) blankRow(row, LightGrey, out);
  std::string notice = smallNotice(rows_, columns_);
  if (static_cast<int>(notice.size()) > columns_) notice.resize(static_cast<std::size_t>(columns_));
  moveTo((rows_ + 1) / 2, (columns_ - static_cast<int>(notice.size())) / 2 + 1, out);
  for (char c : notice) put(static_cast<unsigned char>(c), out);
  noticeShown_ = true;
  valid_ = false;
}

// A whole terminal row of black blanks, every cell written.
void TermOutput::blankRow(int row, std::uint8_t style, std::string& out) {
  moveTo(row, 1, out);
  setStyle(style, out);
  for (int column = 1; column <= columns_; ++column) put(U' ', out);
}

// Forward along the row when that is shorter, else the absolute position.
void TermOutput::moveTo(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  std::string absolute = "\x1b[";
  if (row != 1 || column != 1) {
    appendNumber(absolute, row);
    absolute += ';';
    appendNumber(absolute, column);
  }
  absolute += 'H';
  if (row == cursorRow_ && cursorColumn_ != 0 && column > cursorColumn_) {
    std::string forward = "\x1b[";
    if (column - cursorColumn_ > 1) appendNumber(forward, column - cursorColumn_);
    forward += 'C';
    if (forward.size() < absolute.size()) absolute = forward;
  }
  out += absolute;
  cursorRow_ = row;
  cursorColumn_ = column;
}

// SGR only when the style changes; each one starts from a reset, so no mark lingers.
void TermOutput::setStyle(std::uint8_t style, std::string& out) {
  if (style_ == style) return;
  out += (style & White) ? "\x1b[0;97;40" : "\x1b[0;37;40";
  if (style & Reverse) out += ";7";
  if (style & Underline) out += ";4";
  out += 'm';
  style_ = style;
}

// After the terminal's last column its cursor waits to wrap, differently in different
// terminals; the next cell is then reached by an absolute move.
void TermOutput::put(char32_t character, std::string& out) {
  appendUtf8(out, character);
  if (cursorColumn_ == 0) return;
  if (cursorColumn_ >= columns_)
    cursorRow_ = cursorColumn_ = 0;
  else
    ++cursorColumn_;
}
