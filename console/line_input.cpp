// inputLine: the prompt, the edited line kept up to date on the screen, the field rules that
// accept or reject it, and "Redo from start".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/read_field.h"

namespace {

// Texts are bytes; the screen takes their codes.
std::uint8_t codeOf(char c) { return static_cast<std::uint8_t>(c); }

// Where the edited line stands on the screen. Character i is shown i cells after the start
// cell, column 80 of one row followed by column 1 of the next. The screen row of each row the
// line has reached is remembered, so that moving back across rows needs no guessing, and
// a new row is only ever reached by the screen's own line end, which scrolls the text window
// at its bottom; the rows already reached then move up with it.
class LineView {
 public:
  // The line starts at the cursor; a cursor in the wrap-pending column puts the start cell
  // at column 1 of the next row, which the first placing of the cursor reaches.
  explicit LineView(Screen& screen)
      : screen_(screen), startColumn_(screen.cursor().column), rows_{screen.cursor().row} {}

  // Redraws the line from `from` to its end, blanks the cells a shorter line no longer
  // covers, and brings the cursor to the editing position.
  void show(std::string_view line, std::optional<std::size_t> from, std::size_t index) {
    if (from) {
      for (std::size_t i = *from; i < line.size(); ++i) writeAt(i, codeOf(line[i]));
      for (std::size_t i = std::max(*from, line.size()); i < shown_; ++i) writeAt(i, BLANK);
      shown_ = line.size();
    }
    placeCursor(line, index);
  }

  // The cursor never rests in the wrap-pending column: a position just behind column 80 is
  // column 1 of the next row at once, and when that is the end of the line its cell is
  // blanked, since the cursor (and the mark) stand on it.
  void placeCursor(std::string_view line, std::size_t index) {
    moveTo(index);
    const std::size_t offset = offsetOf(index);
    if (index == line.size() && offset > 0 && offset % TEXT_COLUMNS == 0) {
      screen_.writeChar(BLANK);
      moveTo(index);
    }
  }

 private:
  // How many cells after column 1 of the start cell's row the character stands.
  std::size_t offsetOf(std::size_t index) const { return static_cast<std::size_t>(startColumn_ - 1) + index; }

  // Each character is drawn as its glyph at its own cell, control codes included.
  void writeAt(std::size_t index, std::uint8_t code) {
    moveTo(index);
    screen_.writeChar(code);
  }

  // The cursor to the cell of an index, reaching the rows on the way if need be.
  void moveTo(std::size_t index) {
    const std::size_t offset = offsetOf(index);
    const std::size_t lineRow = offset / TEXT_COLUMNS;
    reachRow(lineRow);
    screen_.moveCursor(rows_[lineRow], static_cast<int>(offset % TEXT_COLUMNS) + 1);
  }

  // Each new row is the line end from the last row reached. When that line end scrolled (the
  // cursor did not go down), every row reached inside the text window moved up by one.
  void reachRow(std::size_t lineRow) {
    while (rows_.size() <= lineRow) {
      const int from = rows_.back();
      screen_.moveCursor(from, 1);
      screen_.newLine();
      const int reached = screen_.cursor().row;
      if (reached <= from)
        for (int& r : rows_)
          if (r <= WINDOW_BOTTOM) --r;
      rows_.push_back(reached);
    }
  }

  Screen& screen_;
  int startColumn_;        // 1 to 81; 81 stands for column 1 of the row after rows_[0]
  std::vector<int> rows_;  // the screen row of each row of the line, the start cell's first
  std::size_t shown_ = 0;  // how many characters of the line the screen shows
};

}  // namespace

// The prompt, "?" and a blank are written character by character, with no line end first;
// a line that is not exactly one field is answered with "Redo from start" and asked for
// again at the cursor's new place, as often as it takes.
std::string Console::inputLine(std::string_view prompt) {
  for (;;) {
    live().writeChars(prompt);
    live().writeChars("? ");
    const std::string line = editLine();
    live().newLine();
    Field field = readField(line, 0);
    if (field.end == FieldEnd::LineEnd) return std::move(field.text);
    live().newLine();
    live().writeLine("Redo from start");
  }
}

// The mark shows the editing position only while a keystroke is awaited. Break and the end
// of input first take the cursor past the end of the line, where the stop writes its message.
std::string Console::editLine() {
  LineEditor editor;
  LineView view(live());
  view.placeCursor(editor.line(), editor.index());
  for (;;) {
    live().setMark(editor.insertMode() ? EditMark::Insert : EditMark::Overwrite);
    const std::optional<Keystroke> key = readEditKey();
    live().setMark(EditMark::None);
    if (!key) {
      view.placeCursor(editor.line(), editor.line().size());
      fatalError("Input past end of file", "inputLine");
    }
    const EditOutcome outcome = editor.apply(*key);
    if (outcome.breakPressed) {
      view.placeCursor(editor.line(), editor.line().size());
      breakStop();
    }
    if (outcome.bell) beep();
    view.show(editor.line(), outcome.firstChanged, editor.index());
    if (outcome.done) return editor.line();
  }
}
