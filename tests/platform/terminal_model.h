// A terminal as the tests see it: it obeys only the sequences the terminal host may send,
// keeps the cells they leave, and records everything else as a fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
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

  // A new size; the alternate screen's cells count as unwritten again.
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<std::size_t>(rows * columns), Cell{});
    row_ = column_ = 1;
  }

  void feed(std::string_view bytes) {
    for (char c : bytes) feedByte(static_cast<std::uint8_t>(c));
  }

  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  // The row as UTF-8; unwritten cells read as blanks.
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) {
      const char32_t ch = cell(r, c).character;
      appendUtf8(text, ch == 0 ? U' ' : ch);
    }
    return text;
  }
  // The text from a cell on, `length` characters long.
  std::string text(int r, int c, int length) const { return textOf(cells_, r, c, length); }
  // The same in the picture the alternate screen held when it was erased or left: what the
  // program showed last, before it restored the terminal.
  std::string pictureText(int r, int c, int length) const { return textOf(picture_, r, c, length); }
  int unwrittenCells() const {
    int n = 0;
    for (const auto& cell : cells_) n += cell.character == 0;
    return n;
  }
  bool contains(std::string_view text) const {
    for (int r = 1; r <= rows_; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }

  bool alternate = false;
  bool cursorVisible = true;
  bool attributesReset = true;  // no colour or mark is set
  int bells = 0;
  long long cellWrites = 0;
  std::string mainText;             // what reached the main screen (messages after the end)
  std::vector<std::string> faults;  // anything the host may not send

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
  }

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
      if (escape_.size() == 2 && b != '[') {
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
    } else if (!alternate && (b == '\r' || b == '\n')) {
      mainText += static_cast<char>(b);
    } else if (b < 0x20 || b == 0x7f) {
      fault("control byte " + std::to_string(b));
    } else {
      put(b);
    }
  }

  void feedUtf8(std::uint8_t b) {
    utf8_.push_back(static_cast<char>(b));
    const auto lead = static_cast<std::uint8_t>(utf8_[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || (utf8_.size() > 1 && (b & 0xC0) != 0x80)) {
      fault("bad UTF-8");
      utf8_.clear();
      return;
    }
    if (utf8_.size() < length) return;
    char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<std::uint8_t>(utf8_[k]) & 0x3F);
    utf8_.clear();
    put(c);
  }

  // Only the code page's characters and the box-drawing and block characters.
  static bool allowed(char32_t c) {
    if (c >= 0x2500 && c <= 0x259F) return true;
    return c >= 0x20 && c != 0x7F && cp437FromUnicode(c).has_value();
  }

  void put(char32_t c) {
    if (!allowed(c)) fault("character U+" + std::to_string(static_cast<unsigned>(c)));
    if (!alternate) {
      appendUtf8(mainText, c);
      return;
    }
    if (column_ > columns_) {
      fault("write past the last column");
      return;
    }
    if (foreground_ == 0 || background_ == 0) fault("cell without explicit colours");
    cells_[index(row_, column_)] = Cell{c, foreground_, background_, reverse_, underline_};
    ++cellWrites;
    ++column_;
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
    if (mode == "?1049h") {
      alternate = true;
      for (auto& cell : cells_) cell = Cell{};
      return;
    }
    if (mode == "?1049l") {
      keepPicture();
      alternate = false;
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
    if (final == 'H' && n.size() <= 2) {
      const int row = n[0] < 1 ? 1 : n[0];
      const int column = n.size() < 2 || n[1] < 1 ? 1 : n[1];
      if (row > rows_ || column > columns_) fault("move off the terminal");
      row_ = std::min(row, rows_);
      column_ = std::min(column, columns_);
    } else if (final == 'C' && n.size() == 1) {
      column_ += n[0] < 1 ? 1 : n[0];
      if (column_ > columns_) fault("move past the last column");
    } else if (final == 'J' && n.size() == 1 && n[0] == 2) {
      keepPicture();
      for (auto& cell : cells_) cell = Cell{};
    } else if (final == 'm') {
      sgr(n);
    } else {
      fault("sequence " + sequence.substr(1));
    }
  }

  std::string textOf(const std::vector<Cell>& cells, int r, int c, int length) const {
    std::string t;
    for (int k = 0; k < length && c + k <= columns_; ++k) {
      const std::size_t at = static_cast<std::size_t>(index(r, c + k));
      const char32_t ch = at < cells.size() ? cells[at].character : 0;
      appendUtf8(t, ch == 0 ? U' ' : ch);
    }
    return t;
  }

  void keepPicture() {
    if (alternate &&
        std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.character != 0; }))
      picture_ = cells_;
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
          reverse_ = true;
          break;
        case 4:
          underline_ = true;
          break;
        default:
          fault("SGR " + std::to_string(p));
      }
    }
    attributesReset = foreground_ == 0 && background_ == 0 && !reverse_ && !underline_;
  }

  int rows_ = 0, columns_ = 0;
  std::vector<Cell> cells_;
  std::vector<Cell> picture_;
  int row_ = 1, column_ = 1;
  int foreground_ = 0, background_ = 0;
  bool reverse_ = false, underline_ = false;
  std::string escape_, utf8_;
};
