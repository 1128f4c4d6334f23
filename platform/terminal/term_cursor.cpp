// Cursor moves and attribute changes, each chosen by its length in bytes.
#include "platform/terminal/term_cursor.h"

#include <algorithm>

#include "console/cp437.h"

namespace {

int digits(int n) { return n >= 10000 ? 5 : n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// CSI n followed by `final`, with the 1 that is the default left out.
int relativeLength(int n) { return n == 1 ? 3 : 3 + digits(n); }
void appendRelative(int n, char final, std::string& out) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

// The horizontal part of a move within a row, from column `from` (1-based) to `to`:
// forward, back, or a carriage return and forward from column 1.
int horizontal(int from, int to, std::string* out) {
  if (from == to) return 0;
  if (to > from) {
    if (out) appendRelative(to - from, 'C', *out);
    return relativeLength(to - from);
  }
  const int back = relativeLength(from - to);
  const int fromStart = 1 + (to > 1 ? relativeLength(to - 1) : 0);
  if (back < fromStart) {
    if (out) appendRelative(from - to, 'D', *out);
    return back;
  }
  if (out) {
    *out += '\r';
    if (to > 1) appendRelative(to - 1, 'C', *out);
  }
  return fromStart;
}

}  // namespace

void TermCursor::forget() {
  row_ = column_ = 0;
  style_ = -1;
}

int TermCursor::moveCost(int row, int column) const { return move(row, column, nullptr); }

void TermCursor::moveTo(int row, int column, std::string& out) {
  move(row, column, &out);
  row_ = row;
  column_ = column;
}

// An absolute move always works; from a known place a relative one is often shorter: down by
// line feeds (the output is not translated, so a line feed keeps the column) or CSI B, up by
// CSI A, then along the row.
int TermCursor::move(int row, int column, std::string* out) const {
  if (row == row_ && column == column_) return 0;
  const int absolute = 2 + (row == 1 && column == 1 ? 1
                            : column == 1           ? digits(row) + 1
                                                    : digits(row) + 1 + digits(column) + 1);
  int best = absolute, bestKind = 0;
  int vertical = 0;
  if (known()) {
    const int down = row - row_;
    vertical = down == 0 ? 0 : down > 0 ? std::min(down, relativeLength(down)) : relativeLength(-down);
    const int relative = vertical + horizontal(column_, column, nullptr);
    if (relative < best) best = relative, bestKind = 1;
  }
  if (!out) return best;
  if (bestKind == 0) {
    *out += "\x1b[";
    if (row != 1 || column != 1) *out += std::to_string(row);
    if (column != 1) *out += ';' + std::to_string(column);
    *out += 'H';
    return best;
  }
  const int down = row - row_;
  if (down > 0 && down <= relativeLength(down))
    out->append(static_cast<std::size_t>(down), '\n');
  else if (down > 0)
    appendRelative(down, 'B', *out);
  else if (down < 0)
    appendRelative(-down, 'A', *out);
  horizontal(column_, column, out);
  return best;
}

// Reverse and underline are switched off by 27 and 24; a reset sets black again.
void TermCursor::setStyle(std::uint8_t style, std::string& out) {
  if (style_ == style) return;
  std::string reset = (style & CellStyle::White) ? "\x1b[0;97;40" : "\x1b[0;37;40";
  if (style & CellStyle::Reverse) reset += ";7";
  if (style & CellStyle::Underline) reset += ";4";
  reset += 'm';
  if (style_ >= 0) {
    const int changed = style_ ^ style;
    std::string change = "\x1b[";
    auto add = [&](const char* code) {
      if (change.size() > 2) change += ';';
      change += code;
    };
    if (changed & CellStyle::White) add((style & CellStyle::White) ? "97" : "37");
    if (changed & CellStyle::Reverse) add((style & CellStyle::Reverse) ? "7" : "27");
    if (changed & CellStyle::Underline) add((style & CellStyle::Underline) ? "4" : "24");
    change += 'm';
    if (change.size() < reset.size()) reset = change;
  }
  out += reset;
  style_ = style;
}

// After the terminal's last column its cursor waits to wrap, differently in different
// terminals; the next cell is then reached by an absolute move.
void TermCursor::put(char32_t character, std::string& out) {
  appendUtf8(out, character);
  if (column_ == 0) return;
  if (column_ >= columns_)
    row_ = column_ = 0;
  else
    ++column_;
}
