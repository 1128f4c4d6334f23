// The terminal's cursor and attributes as the program last left them, and the fewest bytes
// that move the cursor and change the attributes, using only what every supported terminal
// has: absolute and relative moves, carriage return, line feed and a handful of SGR codes.
#pragma once

#include <cstdint>
#include <string>

// Foreground and marks of a cell, as bits of one byte; the background is always black.
struct CellStyle {
  static constexpr std::uint8_t LightGrey = 0, White = 1, Reverse = 2, Underline = 4;
};

class TermCursor {
 public:
  // The terminal's width: a write into its last column leaves the cursor waiting to wrap.
  explicit TermCursor(int columns = 80) : columns_(columns) {}

  // Nothing is known any more: the next move is absolute, the next style starts from a reset.
  void forget();
  void setColumns(int columns) { columns_ = columns; }

  // The bytes of the cheapest way from the cursor to (row, column), without writing them.
  int moveCost(int row, int column) const;
  void moveTo(int row, int column, std::string& out);
  // SGR only for the attributes that change, or a reset when that is shorter.
  void setStyle(std::uint8_t style, std::string& out);
  // A character in the cell under the cursor, which then moves one cell on.
  void put(char32_t character, std::string& out);

  bool known() const { return column_ != 0; }
  int row() const { return row_; }
  int column() const { return column_; }
  int style() const { return style_; }

 private:
  // The cheapest way there, appended to `out` when it is given.
  int move(int row, int column, std::string* out) const;

  int columns_;
  int row_ = 0, column_ = 0;  // 0: not known (at the start, or waiting to wrap)
  int style_ = -1;            // -1: not known
};
