// What the terminal shows of the picture, and the fewest bytes that make it show the next
// Screen: the 80x25 cells centred in the terminal, or a notice when it is too small.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

class TermOutput {
 public:
  TermOutput() = default;
  TermOutput(int rows, int columns) { resize(rows, columns); }

  // The terminal's size in cells; a size that cannot be right (0) counts as 80x25. The next
  // frame draws every cell of the terminal.
  void resize(int rows, int columns);
  // Forgets what the terminal shows (it was cleared or taken by another program), so the
  // next frame draws every cell of the terminal again.
  void invalidate();

  // The bytes that bring the terminal from what it shows to `screen`: the cells that
  // changed, each with its explicit colours, after the cheapest cursor move. Empty when
  // nothing changed.
  std::string frame(const Screen& screen);

  // Shown instead of the picture while the terminal is smaller than 80x25.
  static std::string smallNotice(int rows, int columns);

  bool tooSmall() const { return rows_ < TEXT_ROWS || columns_ < TEXT_COLUMNS; }

 private:
  // Foreground and marks of a cell; the background is always black.
  enum Style : std::uint8_t { LightGrey = 0, White = 1, Reverse = 2, Underline = 4 };
  struct Shown {
    char32_t character = 0;  // 0: not known to be shown
    std::uint8_t style = 0;
    bool operator==(const Shown&) const = default;
  };

  Shown wanted(const Screen& screen, int row, int column) const;
  void drawEverything(const Screen& screen, std::string& out);
  void drawNotice(std::string& out);
  void blankRow(int row, std::uint8_t style, std::string& out);
  void moveTo(int row, int column, std::string& out);
  void setStyle(std::uint8_t style, std::string& out);
  void put(char32_t character, std::string& out);

  int rows_ = TEXT_ROWS, columns_ = TEXT_COLUMNS;
  int top_ = 1, left_ = 1;  // the terminal cell of the picture's row 1, column 1
  std::array<Shown, TEXT_ROWS * TEXT_COLUMNS> shown_{};
  bool valid_ = false;  // shown_ is what the terminal shows
  bool noticeShown_ = false;
  // The terminal's cursor (0: not known, after a write into its last column) and style.
  int cursorRow_ = 0, cursorColumn_ = 0;
  int style_ = -1;
};
