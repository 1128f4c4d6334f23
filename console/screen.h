// The emulated display as a value: mode, raster, the code in each text cell, cursor, edit mark.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "console/raster.h"

enum class ScreenMode : std::uint8_t { TextMode = 0, GraphicsMode = 2 };

// Where the line editor marks its editing position; never part of the raster itself.
enum class EditMark : std::uint8_t { None, Overwrite, Insert };

inline constexpr int TEXT_ROWS = 25;
inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int WINDOW_BOTTOM = 24;  // rows 1 to 24 scroll; row 25 never does
inline constexpr int WRAP_PENDING_COLUMN = 81;
inline constexpr std::uint8_t BLANK = ' ';
// A row of blank codes, that runs of cells are compared with.
inline constexpr std::array<std::uint8_t, TEXT_COLUMNS> BLANK_ROW = [] {
  std::array<std::uint8_t, TEXT_COLUMNS> row{};
  row.fill(BLANK);
  return row;
}();

struct Cursor {
  int row = 1, column = 1;
  bool operator==(const Cursor&) const = default;
};

// Every screen rule of the console is a method here; hosts only present the result.
//
// Beside the cells the screen notes, row by row, the span of columns that may hold anything
// but a blank code on clear pixels: everything written or drawn there since the row was
// last blank. Clearing, comparing and copying screens then pass over those spans only, not
// over all 20 KB: a screen of this program fills about a third of its cells. The spans are
// no part of the value; two equal screens may note different ones. A screen copied from
// another shares a token with it and notes the rows it changes since: comparing or copying
// two that share one looks at those rows only (the menu put back is the menu kept, the
// copy a host kept, but for the row the search asked on).
class Screen {
 public:
  Screen();
  Screen(const Screen& other);
  Screen& operator=(const Screen& other);

  // Switches mode; the same mode changes nothing, another one blanks the screen.
  void setMode(ScreenMode mode);
  // Blanks all 25 rows (all pixels, lines included) and homes the cursor.
  void clearScreen();
  // False, and nothing changes, outside rows 1 to 25 or columns 1 to 80.
  bool moveCursor(int row, int column);
  // One character at the cursor; a pending wrap is resolved first.
  void writeChar(std::uint8_t code);
  // The line end: column 1 of the next row, scrolling rows 1 to 24 from row 24 or 25.
  void newLine();
  // The text at the cursor after the fit check; writeLine adds a line end.
  void writeText(std::string_view text);
  // The codes at the cursor as writeChar writes them one after the other, with no fit check.
  void writeChars(std::string_view codes);
  void writeLine(std::string_view text);
  // A solid line in colour 1; false, and nothing drawn, in text mode.
  bool drawLine(int x1, int y1, int x2, int y2);

  ScreenMode mode() const { return mode_; }
  Cursor cursor() const { return cursor_; }
  std::uint8_t cell(int row, int column) const { return cells_[cellIndex(row, column)]; }
  // The codes of cells `column` to `column + count - 1` of `row`, as bytes.
  std::string_view codes(int row, int column, int count) const {
    return {reinterpret_cast<const char*>(&cells_[cellIndex(row, column)]), static_cast<std::size_t>(count)};
  }
  const Raster& raster() const { return raster_; }
  // True when cells `column` to `column + count - 1` of `row` hold the blank code and no
  // set pixel: one pass over their bytes, no glyph looked at.
  bool cellsBlank(int row, int column, int count) const {
    return std::memcmp(&cells_[cellIndex(row, column)], BLANK_ROW.data(), static_cast<std::size_t>(count)) ==
               0 &&
           raster_.cellsEmpty(row, column, count);
  }
  // The raster as shown: the edit mark, if any, inverts the cursor cell (all of it in
  // overwrite mode, its lower four pixel rows in insert mode).
  Raster displayPixels() const;

  EditMark mark() const { return mark_; }
  void setMark(EditMark mark) { mark_ = mark; }

  // The last column of `row` that may hold anything but a blank code on clear pixels, or 0:
  // the cells after it show blanks.
  int lastUsedColumn(int row) const { return used_[static_cast<std::size_t>(row - 1)].end; }

  bool operator==(const Screen& other) const;
  // True when text row `row` holds the same codes and pixels in both screens, so it shows
  // the same.
  bool sameRow(const Screen& other, int row) const;

 private:
  // Columns [begin, end) of a row, counted from 0; empty when begin >= end, and the empty
  // span joins any other as nothing.
  struct Span {
    std::uint8_t begin = TEXT_COLUMNS, end = 0;
    int count() const { return end > begin ? end - begin : 0; }
    Span joined(Span other) const { return {std::min(begin, other.begin), std::max(end, other.end)}; }
  };

  static int cellIndex(int row, int column) { return (row - 1) * TEXT_COLUMNS + (column - 1); }
  void scrollWindow();
  static constexpr std::uint32_t rowBit(int row) { return std::uint32_t{1} << (row - 1); }
  static constexpr std::uint32_t ALL_ROWS = (std::uint32_t{1} << TEXT_ROWS) - 1;
  // The token this screen shares with its copies: a new one when it is first copied, or
  // copied after it changed, so that its copies start with no rows changed.
  const std::shared_ptr<const char>& sameness() const {
    if (!sameness_ || changedRows_ != 0) {
      sameness_ = std::make_shared<const char>();
      changedRows_ = 0;
    }
    return sameness_;
  }
  // The rows whose cells comparing or copying `other` must look at: those either changed
  // since their shared copy, else all.
  std::uint32_t rowsToLookAt(const Screen& other) const;
  // Notes that cells `column` to `column + count - 1` of `row` may now hold something.
  void use(int row, int column, int count) {
    Span& span = used_[static_cast<std::size_t>(row - 1)];
    span =
        span.joined({static_cast<std::uint8_t>(column - 1), static_cast<std::uint8_t>(column - 1 + count)});
    changedRows_ |= rowBit(row);
  }
  Span usedWith(const Screen& other, int row) const {
    const auto i = static_cast<std::size_t>(row - 1);
    return used_[i].joined(other.used_[i]);
  }

  ScreenMode mode_ = ScreenMode::TextMode;
  Raster raster_;
  std::array<std::uint8_t, TEXT_ROWS * TEXT_COLUMNS> cells_;
  Cursor cursor_;
  EditMark mark_ = EditMark::None;
  std::array<Span, TEXT_ROWS> used_{};  // outside them: blank codes, clear pixels, no notes
  // Shared by screens copied from one another, whose rows are that copy's except the rows
  // each changed since; kept alive by the screens sharing it, so a new token is never
  // mistaken for one gone. None until the screen is first copied.
  mutable std::shared_ptr<const char> sameness_;
  mutable std::uint32_t changedRows_ = 0;  // a bit a row, row 1 lowest
};
