// A terminal as the tests see it: it obeys only the sequences the terminal host may send,
// keeps the cells they leave on its normal and alternate screens, and records everything
// else as a fault. Cells are kept sparsely, so that a terminal of any size can be modelled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/cp437.h"

class TerminalModel {
 public:
  struct Cell {
    char32_t character = 0;              // 0: never written since the last clear
    int foreground = 0, background = 0;  // 0: not set explicitly
    bool reverse = false, underline = false;
  };

  TerminalModel(int rows, int columns) { resize(rows, columns); }

  // A new size; the cells of both screens count as unwritten again.
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    main_ = Grid(rows);
    alternate_ = Grid(rows);
    row_ = column_ = 1;
  }

  void feed(std::string_view bytes) {
    for (char c : bytes) feedByte(static_cast<std::uint8_t>(c));
  }

  int rows() const { return rows_; }
  // A cell of the screen shown now.
  Cell cell(int row, int column) const { return screen().at(row, column); }
  // The row as UTF-8; unwritten cells read as blanks.
  std::string row(int r) const { return text(r, 1, columns_); }
  // The text from a cell on, `length` characters long.
  std::string text(int r, int c, int length) const { return screen().text(r, c, length, columns_); }
  // Where the cursor is; a column past the last one means it waits to wrap.
  std::pair<int, int> cursor() const { return {row_, column_}; }
  long long unwrittenCells() const {
    const Grid& g = screen();
    long long n = 0;
    for (int r = 1; r <= rows_; ++r) {
      long long written = 0;
      const bool fillWritten = g.fill[static_cast<std::size_t>(r)].character != 0;
      for (auto it = g.cells.lower_bound({r, 0}); it != g.cells.end() && it->first.first == r; ++it)
        written += (it->second.character != 0) != fillWritten;
      n += fillWritten ? written : columns_ - written;
    }
    return n;
  }
  // Whether a row of the screen shown now holds `text` among its written cells.
  bool contains(std::string_view text) const {
    const Grid& g = screen();
    for (auto it = g.cells.begin(); it != g.cells.end();) {
      const int r = it->first.first;
      auto end = g.cells.lower_bound({r + 1, 0});
      const int from = it->first.second, to = std::prev(end)->first.second;
      if (g.text(r, from, to - from + 1, columns_).find(text) != std::string::npos) return true;
      it = end;
    }
    return false;
  }

  bool alternate = false;
  // False for a terminal that has none (GNU screen as Debian sets it up): the switch to it
  // and back does nothing.
  bool hasAlternateScreen = true;
  bool cursorVisible = true;
  bool attributesReset = true;  // no colour or mark is set
  int bells = 0;
  int scrolled = 0;  // rows the normal screen has scrolled up by
  long long cellWrites = 0;
  std::string mainText;                              // what reached the normal screen with the cursor shown
  std::vector<std::string> faults;                   // anything the host may not send
  std::function<void(const TerminalModel&)> onBell;  // looks at the screen as the bell rings

  // The characters the terminal may be sent (and a snapshot may hold): only the code page's
  // characters and the box-drawing and block characters.
  static bool mayShow(char32_t c) {
    if (c >= 0x2500 && c <= 0x259F) return true;
    return c >= 0x20 && c != 0x7F && cp437FromUnicode(c).has_value();
  }

 private:
  // One screen: the cells written since it was last erased whole, and for each row what an
  // erase left in the others.
  struct Grid {
    Grid() = default;
    explicit Grid(int rows) : fill(static_cast<std::size_t>(rows) + 1) {}
    std::map<std::pair<int, int>, Cell> cells;
    std::vector<Cell> fill;

    Cell at(int row, int column) const {
      const auto it = cells.find({row, column});
      return it != cells.end() ? it->second : fill[static_cast<std::size_t>(row)];
    }
    std::string text(int r, int c, int length, int columns) const {
      std::string t;
      if (r < 1 || r >= static_cast<int>(fill.size())) return t;
      for (int k = 0; k < length && c + k <= columns; ++k) {
        const char32_t ch = at(r, c + k).character;
        appendUtf8(t, ch == 0 ? U' ' : ch);
      }
      return t;
    }
  };

  Grid& screen() { return alternate ? alternate_ : main_; }
  const Grid& screen() const { return alternate ? alternate_ : main_; }

  void fault(std::string what) {
    if (faults.size() < 20) faults.push_back(std::move(what));
  }

  void feedByte(std::uint8_t b) {
    if (!utf8_.empty() || b >= 0x80) {
      feedUtf8(b);
      return;
    }
    if (!escape_.empty()) {
      escape_.push_back(static_cast<char>(b));
      if (escape_.size() == 2 && b == '\\') {
        escape_.clear();  // the string terminator that ends whatever a signal cut; no string is open
      } else if (escape_.size() == 2 && b != '[') {
        fault("escape that is no CSI: " + escape_);
        escape_.clear();
      } else if (escape_.size() > 2 && b >= 0x40 && b <= 0x7e) {
        obey(escape_);
        escape_.clear();
      } else if (escape_.size() > 2 && (b < 0x20 || b > 0x3f)) {
        fault("broken CSI");
        escape_.clear();
      }
      return;
    }
    if (b == 0x1b) {
      escape_ = "\x1b";
    } else if (b == 0x07) {
      ++bells;
      if (onBell) onBell(*this);
    } else if (b == '\r') {
      column_ = 1;
      if (!alternate && cursorVisible) mainText += '\r';
    } else if (b == '\n') {
      lineFeed();
      if (!alternate && cursorVisible) mainText += '\n';
    } else if (b < 0x20 || b == 0x7f) {
      fault("control byte " + std::to_string(b));
    } else {
      put(b);
    }
  }

  // Down one row, keeping the column; below the last row the normal screen scrolls.
  void lineFeed() {
    column_ = std::min(column_, columns_);
    if (row_ < rows_) {
      ++row_;
      return;
    }
    if (alternate) {
      fault("line feed on the last row");
      return;
    }
    std::map<std::pair<int, int>, Cell> moved;
    for (const auto& [at, c] : main_.cells)
      if (at.first > 1) moved[{at.first - 1, at.second}] = c;
    main_.cells = std::move(moved);
    main_.fill.erase(main_.fill.begin() + 1);
    main_.fill.push_back(erased());
    ++scrolled;
  }

  void feedUtf8(std::uint8_t b) {
    utf8_.push_back(static_cast<char>(b));
    const Utf8Extent read = readUtf8(utf8_);
    if (read.kind == Utf8Extent::Kind::Incomplete) return;
    utf8_.clear();
    if (read.kind == Utf8Extent::Kind::Broken) {
      fault("bad UTF-8");
      return;
    }
    put(read.character);
  }

  // A cell written while the program draws (the cursor hidden) must carry its colours.
  void put(char32_t c) {
    if (!mayShow(c)) fault("character U+" + std::to_string(static_cast<unsigned>(c)));
    if (!alternate && cursorVisible) appendUtf8(mainText, c);
    if (column_ > columns_ && !alternate && cursorVisible) {
      column_ = 1;  // messages after the end wrap as a shell's lines do
      lineFeed();
    }
    if (column_ > columns_) {
      fault("write past the last column");
      return;
    }
    if (!cursorVisible && (foreground_ == 0 || background_ == 0)) fault("cell without explicit colours");
    screen().cells[{row_, column_}] = Cell{c, foreground_, background_, reverse_, underline_};
    ++cellWrites;
    ++column_;
  }

  // What an erase leaves: a blank in the colours set, or with none set the terminal's own
  // colours, which count as unwritten.
  Cell erased() const {
    if (background_ == 0) return Cell{};
    return Cell{U' ', foreground_, background_, false, false};
  }

  static std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    int value = -1;
    for (char c : params) {
      if (c == ';') {
        out.push_back(value);
        value = -1;
      } else if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else {
        return {-2};
      }
    }
    out.push_back(value);
    return out;
  }

  void obey(const std::string& sequence) {
    const char final = sequence.back();
    const std::string_view params = std::string_view(sequence).substr(2, sequence.size() - 3);
    const std::string_view mode = std::string_view(sequence).substr(2);
    if ((mode == "?1049h" || mode == "?1049l") && !hasAlternateScreen) return;
    // As xterm does, the alternate screen saves the cursor and restores it when it is left.
    if (mode == "?1049h") {
      alternate = true;
      alternate_ = Grid(rows_);
      saved_ = {row_, column_};
      return;
    }
    if (mode == "?1049l") {
      alternate = false;
      std::tie(row_, column_) = saved_;
      return;
    }
    if (mode == "?25l" || mode == "?25h") {
      cursorVisible = mode == "?25h";
      return;
    }
    const std::vector<int> n = numbers(params);
    if (!n.empty() && n[0] == -2) {
      fault("sequence " + sequence.substr(1));
      return;
    }
    const int count = n[0] < 1 ? 1 : n[0];
    if (final == 'H' && n.size() <= 2) {
      const int row = n[0] < 1 ? 1 : n[0];
      const int column = n.size() < 2 || n[1] < 1 ? 1 : n[1];
      if (row > rows_ || column > columns_) fault("move off the terminal");
      row_ = std::min(row, rows_);
      column_ = std::min(column, columns_);
    } else if (final == 'C' && n.size() == 1) {
      column_ += count;
      if (column_ > columns_) fault("move past the last column");
    } else if (final == 'D' && n.size() == 1) {
      if (column_ > columns_) fault("move back from a cursor waiting to wrap");
      column_ -= count;
      if (column_ < 1) fault("move before the first column");
    } else if ((final == 'A' || final == 'B') && n.size() == 1) {
      row_ += final == 'A' ? -count : count;
      if (row_ < 1 || row_ > rows_) fault("move off the terminal");
    } else if (final == 'J' && n.size() == 1 && n[0] == 2) {
      Grid& g = screen();
      g.cells.clear();
      std::fill(g.fill.begin(), g.fill.end(), erased());
    } else if (final == 'J' && n.size() == 1 && n[0] <= 0) {
      eraseBelow();
    } else if (final == 'm') {
      sgr(n);
    } else {
      fault("sequence " + sequence.substr(1));
    }
  }

  // From the cursor to the end of the screen.
  void eraseBelow() {
    Grid& g = screen();
    for (int c = std::min(column_, columns_ + 1); c <= columns_; ++c) g.cells[{row_, c}] = erased();
    g.cells.erase(g.cells.lower_bound({row_ + 1, 0}), g.cells.end());
    std::fill(g.fill.begin() + row_ + 1, g.fill.end(), erased());
  }

  void sgr(const std::vector<int>& n) {
    for (int p : n) {
      switch (p) {
        case -1:
        case 0:
          foreground_ = background_ = 0;
          reverse_ = underline_ = false;
          break;
        case 37:
        case 97:
          foreground_ = p;
          break;
        case 40:
          background_ = p;
          break;
        case 7:
        case 27:
          reverse_ = p == 7;
          break;
        case 4:
        case 24:
          underline_ = p == 4;
          break;
        default:
          fault("SGR " + std::to_string(p));
      }
    }
    attributesReset = foreground_ == 0 && background_ == 0 && !reverse_ && !underline_;
  }

  int rows_ = 0, columns_ = 0;
  Grid main_, alternate_;
  int row_ = 1, column_ = 1;
  std::pair<int, int> saved_{1, 1};
  int foreground_ = 0, background_ = 0;
  bool reverse_ = false, underline_ = false;
  std::string escape_, utf8_;
};
