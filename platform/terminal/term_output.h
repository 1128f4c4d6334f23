// What the terminal shows of the picture, and the fewest bytes that make it show the next
// Screen: the 80x25 cells centred in the terminal, a window of their rows in a terminal of
// 16 to 24 rows, or a notice when the terminal is smaller than that.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/common/text_picture.h"
#include "platform/terminal/term_cursor.h"

class TermOutput {
 public:
  TermOutput() = default;
  TermOutput(int rows, int columns) { resize(rows, columns); }

  // The terminal's size in cells; a size that cannot be right (0) counts as 80x25. The next
  // frame draws the picture whole.
  void resize(int rows, int columns);
  // Forgets what the terminal shows (it was cleared or taken by another program), so the
  // next frame draws the picture whole again.
  void invalidate();

  // Appends the bytes that bring the terminal from what it shows to `screen`: the cells
  // that changed, each with its explicit colours, reached the cheapest way (a cursor move,
  // or a short gap of unchanged cells written again), and the terminal's cursor then
  // brought to the console's; nothing when nothing changed. The first frame clears the
  // terminal around the picture by erasing it with the background set, and writes every
  // cell of the picture.
  void frame(const Screen& screen, std::string& out);
  // The same bytes as a string of their own.
  std::string frame(const Screen& screen) {
    std::string out;
    frame(screen, out);
    return out;
  }

  bool tooSmall() const { return tooSmallForPicture(rows_, columns_); }
  // The lowest terminal row that shows anything (picture or notice); 0 when none does.
  int lowestShownRow() const { return lowestShownRow_; }
  // The picture row shown on the window's first row.
  int firstShownRow() const { return first_; }
  // The terminal row that shows picture row `row`; the window's nearest row for one outside it.
  int terminalRow(int row) const { return top_ + std::clamp(row - first_, 0, height_ - 1); }

 private:
  struct Shown {
    char32_t character = 0;  // 0: not known to be shown
    std::uint8_t style = 0;
    bool operator==(const Shown&) const = default;
  };
  using Cells = std::array<Shown, TEXT_ROWS * TEXT_COLUMNS>;

  void computeWanted(const Screen& screen);
  int windowTop(int cursorRow) const;
  void drawEverything(std::string& out);
  void drawChanges(std::string& out);
  void drawNotice(std::string& out);
  void moveToCell(int windowRow, int column, std::string& out);
  void placeCursor(Cursor cursor, std::string& out);
  void noteLowestShownRow();

  int rows_ = TEXT_ROWS, columns_ = TEXT_COLUMNS;
  int height_ = TEXT_ROWS;  // picture rows the terminal shows
  int top_ = 1, left_ = 1;  // the terminal cell of the window's first row, the picture's column 1
  int first_ = 1;           // the picture row on the window's first row
  Cells wanted_{};          // the picture now, by picture row
  Cells shown_{};           // what the terminal shows, by window row
  bool valid_ = false;      // shown_ is what the terminal shows
  bool noticeShown_ = false;
  int lowestShownRow_ = 0;
  TermCursor cursor_;
};
